#pragma once
// The recorder of RecordingMessageBoxes, with each box also shown for real: an
// application-modal QMessageBox that a timer closes with the recorded answer once it is
// up. Its event loop runs what a real box's runs while the operator reads it (queued
// calls, an editor's loss of the focus), which is where a box shown at the wrong moment
// does its harm; a recorder that returns at once hides that.
#include <QMessageBox>
#include <QTimer>

#include "support/RecordingMessageBoxes.h"

namespace postest {

class ModalRecordingBoxes : public postest::RecordingMessageBoxes {
public:
    void showMessage(const QString& text) override
    {
        RecordingMessageBoxes::showMessage(text);
        run(text, QMessageBox::Ok);
    }
    void showError(const QString& text) override
    {
        RecordingMessageBoxes::showError(text);
        run(text, QMessageBox::Ok);
    }
    bool confirm(const QString& text) override
    {
        const bool ok = RecordingMessageBoxes::confirm(text);
        run(text, ok ? QMessageBox::Ok : QMessageBox::Cancel);
        return ok;
    }

private:
    static void run(const QString& text, QMessageBox::StandardButton answer)
    {
        QMessageBox box;
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setWindowModality(Qt::ApplicationModal);
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, &box, [&box, answer] {
            if (box.isVisible())
                box.button(answer)->click();
        });
        closer.start();
        box.exec();
    }
};

} // namespace postest
