#pragma once
// A stand-in for the message boxes in tests: it keeps every box in the order shown and
// answers confirmations from answers set in advance, so a run never blocks on a modal box.
// It installs itself on construction and puts back the boxes it replaced on destruction.
#include "platform/ui/MessageBox.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace postest {

class RecordingMessageBoxes : public plat::ui::MessageBoxes {
public:
    enum class Kind { Message, Error, Confirm };
    struct Box {
        Kind kind;
        QString text;   // as the operator would read it (the error box's full stop included)
        QString raw;    // as the caller handed it over
    };

    RecordingMessageBoxes() : previous_(&plat::ui::messageBoxes()) { plat::ui::setMessageBoxes(this); }
    ~RecordingMessageBoxes() override
    {
        if (&plat::ui::messageBoxes() == this)
            plat::ui::setMessageBoxes(previous_);
    }
    RecordingMessageBoxes(const RecordingMessageBoxes&) = delete;
    RecordingMessageBoxes& operator=(const RecordingMessageBoxes&) = delete;

    void showMessage(const QString& text) override { boxes_.push_back({Kind::Message, text, text}); }
    void showError(const QString& text) override { boxes_.push_back({Kind::Error, plat::ui::withFullStop(text), text}); }
    bool confirm(const QString& text) override
    {
        boxes_.push_back({Kind::Confirm, text, text});
        if (answers_.empty())
            return true;
        const bool answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    // The answers of the next confirmations, in order; once used up, confirmations get OK.
    void answerNext(bool answer) { answers_.push_back(answer); }

    const std::vector<Box>& boxes() const { return boxes_; }
    bool empty() const { return boxes_.empty(); }
    size_t size() const { return boxes_.size(); }
    void clear() { boxes_.clear(); }

    // The texts of every box, or of one kind only, in the order shown.
    QStringList texts() const
    {
        QStringList out;
        for (const Box& b : boxes_)
            out.push_back(b.text);
        return out;
    }
    QStringList texts(Kind kind) const
    {
        QStringList out;
        for (const Box& b : boxes_)
            if (b.kind == kind)
                out.push_back(b.text);
        return out;
    }
    QStringList messages() const { return texts(Kind::Message); }
    QStringList errors() const { return texts(Kind::Error); }
    QStringList confirmations() const { return texts(Kind::Confirm); }
    // The text of the last box; empty when none was shown.
    QString lastText() const { return boxes_.empty() ? QString() : boxes_.back().text; }

private:
    plat::ui::MessageBoxes* previous_;
    std::vector<Box> boxes_;
    std::deque<bool> answers_;
};

} // namespace postest
