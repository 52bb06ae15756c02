#include "app/FirebirdLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace pos::app {

void useOwnFirebirdLockFolder()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    // The runtime folder ($XDG_RUNTIME_DIR) is the user's alone and emptied at log-out,
    // as lock files should be.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        return;
    const QString dir = base + QStringLiteral("/firebird");
    if (QDir().mkpath(dir))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

} // namespace pos::app
