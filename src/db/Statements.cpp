#include "db/Statements.h"

#include <QLocale>

#include "platform/text/Text.h"

namespace pos::db {

using plat::text::Cp1252;
using plat::text::quotedStr;

namespace {

void runLookUp(QueryRunner& cborrar, const Cp1252& statement)
{
    cborrar.close();
    cborrar.setCommandText(statement);
    cborrar.open();
}

// The posting date is a date for the server, not a text for the operator: it goes out
// year first, the one form Firebird reads the same way whatever the workstation's short
// date format (it takes '05/12/2026' for May 12 and refuses '20/01/2003').
Cp1252 serverDate(const QDate& date)
{
    return Cp1252::fromQString(QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd")));
}

} // namespace

Cp1252 sqlcontabiliza(const QDate& date, const PointOfSaleKey& point, QueryRunner& cborrar)
{
    Cp1252 text = sql::kPostingCallOpening;
    text += quotedStr(serverDate(date));
    text += sql::kSeparator;

    // The tax id of the point's prefix wins when it holds a value; otherwise the company's
    // default is taken as it is, empty or not, as long as the setting exists. With neither,
    // the call goes out without that argument.
    runLookUp(cborrar, sql::kTaxIdLookUp + quotedStr(point.prefix));
    if (!cborrar.isEmpty() && !cborrar.fieldAsString(0).empty()) {
        text += quotedStr(cborrar.fieldAsString(0));
        text += sql::kSeparator;
    } else {
        runLookUp(cborrar, sql::kSettingsLookUp);
        if (cborrar.recordCount() > 0) {
            text += quotedStr(cborrar.fieldAsString(0));
            text += sql::kSeparator;
        }
    }

    text += quotedStr(point.prefix);
    text += sql::kSeparator;
    text += point.id;
    text += sql::kSeparator;

    runLookUp(cborrar, sql::kInterfaceLookUp + quotedStr(point.prefix));
    if (!cborrar.isEmpty()) {
        text += cborrar.fieldAsString(0);
        text += ")";
    }
    return text;
}

Cp1252 errorListing(const Cp1252& interfaceName, int error)
{
    Cp1252 text = sql::kErrorListingHead;
    text += quotedStr(interfaceName);
    text += sql::kErrorListingBound;
    text += Cp1252::number(error);
    text += sql::kErrorListingTail;
    return text;
}

Cp1252 ratesOfDay(const QDate& day)
{
    return "AJCI_FECINI = " + plat::text::quotedStr(plat::text::dateToStr(day));
}

} // namespace pos::db
