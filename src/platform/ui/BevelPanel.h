#pragma once
// A panel with a Windows panel's two bevels (outer, then inner) and an optional caption
// centred in it: the message panel is raised outside and lowered inside, the plain
// panels only raised outside.
#include <QFrame>
#include <QString>

namespace plat::ui {

class BevelPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Bevel bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
public:
    enum Bevel { None, Raised, Lowered };
    Q_ENUM(Bevel)

    explicit BevelPanel(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& text);

    Bevel bevelOuter() const { return outer_; }
    void setBevelOuter(Bevel b);
    Bevel bevelInner() const { return inner_; }
    void setBevelInner(Bevel b);
    // Width of each bevel in pixels (1 by default).
    int bevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int w);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateMargins();

    QString caption_;
    Bevel outer_ = Raised;
    Bevel inner_ = None;
    int bevelWidth_ = 1;
};

} // namespace plat::ui
