#pragma once
// The captioned editor panel: a plain caption bar (highlight text on the highlight
// colour, no close/minimise/maximise buttons, never moved by dragging) above a content
// area. Children are put in content(): it has no layout of its own, so the window may
// give it one or place the grid and the navigator by geometry. In Designer, children
// added to the panel itself are moved into the content area on the first show.
#include <QFrame>
#include <QString>

class QLabel;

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

    // The area under the caption bar where the panel's controls go.
    QWidget* content() const { return content_; }
    QLabel* captionBar() const { return bar_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void adoptChildren();

    QLabel* bar_;
    QWidget* content_;
};

} // namespace plat::ui
