#ifndef _WIN32
#include "platform/registry/Registry.h"

#include "platform/files/Files.h"
#include "platform/registry/RegFile.h"
#include "platform/text/Cp1252.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include <QString>
#include <QStringDecoder>

namespace plat::registry {

// The open key keeps the export's text, and each value is looked for in it when it is
// read: an export may give the key millions of values, and only the one asked for is
// ever held.
struct Registry::Impl {
    std::string text;
    std::string path;   // folded path of the open key below the root
};

Registry::Registry(std::uint32_t /*access*/) {}
Registry::~Registry() = default;

void Registry::setRootKey(RootKey root)
{
    CloseKey();
    root_ = root;
}

void Registry::setLocalMachineHive(std::filesystem::path file) { hive_ = std::move(file); }

void Registry::CloseKey() { impl_.reset(); }

namespace {

// A hive that cannot be used reads as holding no keys, as the lookup requires; what was
// wrong goes to stderr, so that an administrator can mend the file.
void tellAdministrator(const std::string& what)
{
    std::fprintf(stderr, "contabilizar-pos: %s\n", what.c_str());
    std::fflush(stderr);
}

constexpr char kRootName[] = "HKEY_LOCAL_MACHINE";

// The hive is read afresh at each opening: the file is small, and a change to it is
// seen by the next lookup as a change to the registry would be. Its text when it holds
// the key.
std::optional<std::string> loadKey(RootKey root, const std::filesystem::path& file, const std::string& foldedPath)
{
    if (root != RootKey::LocalMachine || file.empty())
        return std::nullopt;   // only HKEY_LOCAL_MACHINE has a hive here, when one is named
    std::string why;
    std::optional<std::string> text = plat::files::readRegularFile(file, &why);
    if (!text) {
        tellAdministrator(file.native() + ": " + why);
        return std::nullopt;
    }
    const RegKeyRead read = readRegKey(*text, kRootName, foldedPath, &kNoValue);
    if (read.badLine != 0)
        tellAdministrator(file.native() + ", line " + std::to_string(read.badLine) + ": " + read.why +
                          ". The registry export is not used: every key in it reads as missing.");
    if (!read.key)
        return std::nullopt;
    return text;
}

// The export is read as UTF-8, where names are matched.
std::string utf8(const std::u16string& s)
{
    const QByteArray bytes = QString::fromStdU16String(s).toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A string value's UTF-16LE data up to its first NUL (an odd last byte is no character);
// a leading byte order mark is a character of the text, as the registry keeps it.
std::u16string stringData(const std::string& data)
{
    QStringDecoder fromUtf16(QStringConverter::Utf16LE,
                             QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = fromUtf16(QByteArrayView(data.data(), static_cast<qsizetype>(data.size() & ~std::size_t{1})));
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text.toStdU16String();
}

} // namespace

bool Registry::OpenKey(const std::u16string& path, bool /*canCreate*/)
{
    // The accessor reads only: a missing key stays missing, as a key that cannot be
    // created with read access does on Windows.
    std::u16string rel = path;
    std::string folded;
    if (!rel.empty() && rel[0] == u'\\')
        rel.erase(0, 1);
    else if (impl_)
        folded = impl_->path;
    const std::string below = foldKeyPath(utf8(rel));
    if (!below.empty())
        folded += (folded.empty() ? "" : "\\") + below;
    std::optional<std::string> text = loadKey(root_, hive_, folded);
    if (!text)
        return false;
    impl_ = std::make_unique<Impl>();
    impl_->text = std::move(*text);
    impl_->path = folded;
    return true;
}

std::u16string Registry::ReadString(const std::u16string& name)
{
    if (!impl_)
        return {};
    const std::string folded = foldName(utf8(name));
    const RegKeyRead read = readRegKey(impl_->text, kRootName, impl_->path, &folded);
    if (!read.key)
        return {};
    const auto& values = read.key->values;
    const auto it = values.find(folded);
    if (it == values.end() || it->second.data.empty())
        return {};
    const RegValue& v = it->second;
    if (v.type != REG_SZ && v.type != REG_EXPAND_SZ)
        throw std::runtime_error("Invalid data type for '" +
                                 plat::text::Cp1252::fromQString(QString::fromStdU16String(name)).bytes() + "'");
    return stringData(v.data);
}

} // namespace plat::registry
#endif
