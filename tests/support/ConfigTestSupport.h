#pragma once
// Small helpers of the configuration tests: a scratch folder, files with exact bytes,
// and an environment variable set for one test.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QString>

namespace config_test {

class TempDir {
public:
    TempDir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "pos-config-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = templ;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // The same, as the tool's own paths are held.
    QString qpath() const { return QString::fromStdString(path()); }
    QString qfile(const std::string& name) const { return QString::fromStdString(file(name)); }

private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Sets (or unsets, with nullopt) a variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Runs f on a thread of its own; false when it has not ended within a few seconds, stuck
// on the FIFO, which is then given writers that close at once until f, and the test, end.
inline bool endsWithoutWaitingOn(const std::string& fifo, const std::function<void()>& f)
{
    auto run = std::async(std::launch::async, f);
    if (run.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
        run.get();
        return true;
    }
    do
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    while (run.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
    return false;
}

inline const char kHiveHeader[] = "Windows Registry Editor Version 5.00\r\n\r\n";

} // namespace config_test
