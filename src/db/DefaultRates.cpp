#include "db/DefaultRates.h"

#include <cstdint>

#include "db/DataComponents.h"

namespace pos::db {

namespace {

struct DefaultRate {
    std::int64_t rate;     // ten-thousandths
    std::int64_t factor;   // ten-thousandths
};
// In the order of insertion.
constexpr DefaultRate kDefaultRates[] = {{0, 8000}, {190000, 8000}, {50000, 8000}};

} // namespace

int replaceWithDefaultRates(DataComponents& c, const QDate& day)
{
    int deleted = 0;
    for (; !c.CAjuste.eof(); ++deleted)
        c.CAjuste.deleteRecord();
    for (const DefaultRate& d : kDefaultRates) {
        c.CAjuste.insert();
        c.CAjusteAJCI_ID.setAsInteger(0);
        c.CAjusteAJCI_FECINI.setAsDate(day);
        c.CAjusteAJCI_FECFIN.setAsDate(day);
        c.CAjusteAJCI_PORC.setAsCurrency(d.rate);
        c.CAjusteAJCI_FACTOR.setAsCurrency(d.factor);
        c.CAjuste.post();
    }
    return deleted;
}

} // namespace pos::db
