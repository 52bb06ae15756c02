// Draws the window's pictures once; the PNGs it writes are committed beside the layout.
//   g++ -std=c++20 -fPIC draw_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/draw_pictures <resources folder>
// The button pictures are 46x32 in 24-bit colour (no alpha: the button face shows
// through nowhere, so the background is painted in the button-face grey); the
// application icon is 64x64 with an alpha channel.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>

static const QColor kFace(240, 240, 240);

static QImage runPicture()
{
    QImage img(46, 32, QImage::Format_RGB888);
    img.fill(kFace);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A green check mark inside a rounded sheet: "run the posting".
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(255, 255, 250));
    p.drawRoundedRect(QRectF(9.5, 2.5, 22, 27), 2, 2);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int y = 8; y <= 24; y += 4)
        p.drawLine(QPointF(13, y + 0.5), QPointF(28, y + 0.5));
    QPainterPath tick;
    tick.moveTo(17, 17);
    tick.lineTo(24, 25);
    tick.lineTo(39, 7);
    p.setPen(QPen(QColor(0, 140, 40), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return img;
}

static QImage cancelPicture()
{
    QImage img(46, 32, QImage::Format_RGB888);
    img.fill(kFace);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A red disc with a white cross: "cancel / leave".
    p.setPen(QPen(QColor(140, 0, 0), 1));
    p.setBrush(QColor(210, 30, 30));
    p.drawEllipse(QPointF(23, 16), 13.5, 13.5);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 10), QPointF(29, 22));
    p.drawLine(QPointF(29, 10), QPointF(17, 22));
    return img;
}

static QImage mainIcon()
{
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A ledger with a coin on it: cash sales turned into an accounting voucher.
    p.setPen(QPen(QColor(20, 50, 110), 2));
    p.setBrush(QColor(40, 90, 170));
    p.drawRoundedRect(QRectF(6, 4, 44, 56), 4, 4);
    p.setBrush(QColor(250, 250, 240));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawRect(QRectF(12, 9, 34, 46));
    p.setPen(QPen(QColor(170, 170, 200), 1));
    for (int y = 16; y <= 50; y += 6)
        p.drawLine(QPointF(14, y + 0.5), QPointF(44, y + 0.5));
    p.setPen(QPen(QColor(200, 60, 60), 1));
    p.drawLine(QPointF(22.5, 10), QPointF(22.5, 54));
    p.setPen(QPen(QColor(150, 110, 0), 2));
    p.setBrush(QColor(245, 195, 40));
    p.drawEllipse(QPointF(46, 46), 14, 14);
    QFont f("DejaVu Sans");
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(130, 90, 0));
    p.drawText(QRectF(32, 32, 28, 28), Qt::AlignCenter, "$");
    return img;
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = runPicture().save(dir + "/run.png") && cancelPicture().save(dir + "/cancel.png")
              && mainIcon().save(dir + "/mainicon.png");
    if (!ok)
        std::fprintf(stderr, "could not write the pictures\n");
    return ok ? 0 : 1;
}
