#include "platform/ui/MessageBox.h"

#include "platform/text/Text.h"

#include <atomic>
#include <cstdio>

namespace plat::ui {

namespace {

// Until the program installs its boxes (or a test its recorder) the texts still reach
// someone: they go to stderr, in the terminal's encoding.
class StderrMessageBoxes final : public MessageBoxes {
public:
    void showMessage(const std::string& text) override { write("", text); }
    void showError(const std::string& text) override { write("error: ", text::withFullStop(text)); }
    // Nobody can answer here; Cancel is the answer that changes nothing.
    bool confirm(const std::string& text) override
    {
        write("confirm (answered Cancel): ", text);
        return false;
    }

private:
    static void write(const char* prefix, const std::string& text)
    {
        const QByteArray shown = text::fromCp1252(text).toLocal8Bit();
        std::fprintf(stderr, "%s%s\n", prefix, shown.constData());
        std::fflush(stderr);
    }
};

StderrMessageBoxes fallback;
std::string title;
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

void setApplicationTitle(const std::string& t)
{
    title = t;
}

const std::string& applicationTitle()
{
    return title;
}

} // namespace plat::ui
