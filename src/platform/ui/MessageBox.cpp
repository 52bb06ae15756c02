#include "platform/ui/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace plat::ui {

QString withFullStop(const QString& text)
{
    if (!text.isEmpty() && text.back().unicode() > u'.')
        return text + u'.';
    return text;
}

namespace {

// Until the program installs its boxes (or a test its recorder) the texts still reach
// someone: they go to stderr, in the terminal's encoding.
class StderrMessageBoxes final : public MessageBoxes {
public:
    void showMessage(const QString& text) override { write("", text); }
    void showError(const QString& text) override { write("error: ", withFullStop(text)); }
    // Nobody can answer here; Cancel is the answer that changes nothing.
    bool confirm(const QString& text) override
    {
        write("confirm (answered Cancel): ", text);
        return false;
    }

private:
    static void write(const char* prefix, const QString& text)
    {
        const QByteArray shown = text.toLocal8Bit();
        std::fprintf(stderr, "%s%s\n", prefix, shown.constData());
        std::fflush(stderr);
    }
};

StderrMessageBoxes fallback;
QString title;
std::atomic<MessageBoxes*> installed{nullptr};

} // namespace

MessageBoxes& messageBoxes()
{
    MessageBoxes* boxes = installed.load();
    return boxes ? *boxes : fallback;
}

void setMessageBoxes(MessageBoxes* boxes)
{
    installed.store(boxes == &fallback ? nullptr : boxes);
}

void setApplicationTitle(const QString& t)
{
    title = t;
}

const QString& applicationTitle()
{
    return title;
}

} // namespace plat::ui
