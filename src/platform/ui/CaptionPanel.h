#pragma once
// The captioned editor panel: a plain caption bar (highlight text on the highlight
// colour, no close/minimise/maximise buttons, never moved by dragging) above the panel's
// controls. The panel lays its child widgets out under the bar, top to bottom in the
// order they were created: a child of fixed height (the navigator) keeps its height,
// the others (the grid) share what is left. Children made before the panel is first
// shown (as a layout file makes them) are taken in at that moment; later ones with
// addControl().
#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace plat::ui {

class CaptionPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QFont captionFont READ captionFont WRITE setCaptionFont)
public:
    explicit CaptionPanel(QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& text);
    QFont captionFont() const;
    void setCaptionFont(const QFont& font);

    QLabel* captionBar() const { return bar_; }
    // Puts a child under the bar (after those already there).
    void addControl(QWidget* child);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void adoptChildren();
    void updateBar();

    QLabel* bar_;
    QVBoxLayout* layout_;
};

} // namespace plat::ui
