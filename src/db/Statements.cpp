#include "db/Statements.h"

#include "platform/text/Text.h"

namespace pos::db {

using plat::text::quotedStr;

namespace {

void runLookUp(QueryRunner& cborrar, const std::string& statement)
{
    cborrar.close();
    cborrar.setCommandText(statement);
    cborrar.open();
}

} // namespace

std::string sqlcontabiliza(const QDate& date, const PointOfSaleKey& point, QueryRunner& cborrar)
{
    std::string text = sql::kPostingCallOpening;
    text += quotedStr(plat::text::dateToStr(date));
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

std::string errorListing(const std::string& interfaceName, int error)
{
    std::string text = sql::kErrorListingHead;
    text += quotedStr(interfaceName);
    text += sql::kErrorListingBound;
    text += std::to_string(error);
    text += sql::kErrorListingTail;
    return text;
}

} // namespace pos::db
