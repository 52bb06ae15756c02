#pragma once
// The statements that the posting run sends to the company database, as texts: the
// posting call with its look-ups, and the error listing. Texts are Windows-1252 bytes;
// values from the database are carried over as they come, text values quoted by doubling
// their single quotes.
#include <QDate>

#include "platform/text/Cp1252.h"

namespace pos::db {

// What the build of the posting call needs of the scratch dataset Cborrar.
class QueryRunner {
public:
    virtual ~QueryRunner() = default;
    virtual void close() = 0;
    virtual void setCommandText(const plat::text::Cp1252& sql) = 0;
    virtual void open() = 0;            // runs it; throws on a server error
    virtual bool isEmpty() = 0;
    virtual int recordCount() = 0;
    virtual plat::text::Cp1252 fieldAsString(int index) = 0;   // column of the current (first) row; null -> ""
};

// The current point of sale as CPuntosPREF_PRE / CPuntosPTVT_ID read it; both empty when
// the list of points has no row.
struct PointOfSaleKey {
    plat::text::Cp1252 prefix;
    plat::text::Cp1252 id;
};

// The fixed texts, kept here so that every statement the run sends is in one place.
namespace sql {
inline constexpr const char* kPostingCallOpening = "select * from contabil_facturas_contado(";
inline constexpr const char* kSeparator = ", ";
inline constexpr const char* kTaxIdLookUp = "SELECT AUTO_NITCONTADO FROM AUTORIZACIONES WHERE PREF_PRE = ";
inline constexpr const char* kSettingsLookUp =
    "select conf_valor from configuracion where conf_modulo = 'FACTURACION' and conf_categoria = "
    "'FACTURAS' and conf_propiedad = 'CODIGO DEL CLIENTE PARA VENTAS DE CONTADO'";
inline constexpr const char* kInterfaceLookUp =
    "SELECT MAX(INVE_ID), MAX(INVE_NOMBRE) FROM INTERFAZ_VENTAS WHERE TIDO_COD = 31 AND PREF_PRE = ";
inline constexpr const char* kErrorListingHead = "select erro_codigo,erro_cadena,";
inline constexpr const char* kErrorListingBound =
    " as Interfaz from errores where erro_item >= (select (max(erro_item) -";
inline constexpr const char* kErrorListingTail = ") from errores where erro_tipodoc = 31 and erro_iddoc = 0)";
} // namespace sql

// Builds the posting call for one day and one point of sale (the day year first,
// 'yyyy-mm-dd', whatever the short date format), running its look-ups on
// cborrar (close, command text, open each time). Leaves cborrar open on the interface
// look-up, whose column 1 is the highest interface name that the error listing shows.
// A look-up's error passes through unchanged and stops the build.
plat::text::Cp1252 sqlcontabiliza(const QDate& date, const PointOfSaleKey& point, QueryRunner& cborrar);

// The statement of the error grid: the errors recorded from ERROR items before the last
// one of document type 31, each labelled with the interface name. Called with error > 0.
plat::text::Cp1252 errorListing(const plat::text::Cp1252& interfaceName, int error);

// The rates editor's filter on CAjuste: the rates that start on the day, its constant in
// the short date format, which is how the dataset's filter reads a date.
plat::text::Cp1252 ratesOfDay(const QDate& day);

} // namespace pos::db
