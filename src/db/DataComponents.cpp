#include "db/DataComponents.h"

namespace pos::db {

using plat::sql::Kind;

DataComponents::DataComponents(const TarnixPresets& presets) : Tarnix(makeTarnix(presets))
{
    for (plat::data::SqlDataSet* s : {static_cast<plat::data::SqlDataSet*>(&SQLQuery1),
                                      static_cast<plat::data::SqlDataSet*>(&TPuntos),
                                      static_cast<plat::data::SqlDataSet*>(&TAjuste),
                                      static_cast<plat::data::SqlDataSet*>(&Scontapend)}) {
        s->sqlConnection = Tarnix.get();
    }
    TPuntos.tableName = "PUNTO_VENTA";
    TAjuste.tableName = "AJUSTE_CIERRE";
    Scontapend.storedProcName = "CONTABILIZA_PENDIENTE";
    Scontapend.params.emplace_back("IDCNT", Kind::Integer);

    // The one query serves three providers in turn: each opening fetches its whole
    // result before the next statement is set.
    for (plat::data::DataSetProvider* p : {&PRepArticulos, &PBorrar, &Perror}) {
        p->dataSet = &SQLQuery1;
        p->allowCommandText = true;
    }
    PPuntos.dataSet = &TPuntos;
    PAjuste.dataSet = &TAjuste;

    CRepArticulosVER.fixedChar = true;

    CPuntosPTVT_ID.required = true;
    CPuntosBODE_COD.required = true;
    CPuntosPTVT_NOM.required = true;

    CErrorERRO_CODIGO.displayLabel = "Descripci\xF3n";
    CErrorERRO_CADENA.displayLabel = "Valor";

    CAjusteAJCI_ID.required = true;
    CAjusteAJCI_FECINI.displayLabel = "F.Desde";
    CAjusteAJCI_FECFIN.displayLabel = "F.Hasta";
    CAjusteAJCI_PORC.displayLabel = "Porc";
    CAjusteAJCI_FACTOR.displayLabel = "Factor";
}

DataComponents::~DataComponents() = default;

} // namespace pos::db
