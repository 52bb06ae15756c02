#pragma once
// The main window's non-visual data components: the connection, the SQL query, tables
// and stored procedure, the providers, the client datasets with their persistent fields,
// and the data sources. The window owns one DataComponents; every database access of
// the tool goes through these objects.
#include <memory>

#include "db/Statements.h"
#include "db/Tarnix.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSets.h"
#include "platform/sql/SqlConnection.h"

namespace pos::db {

// Lets a client dataset serve as the posting statement's query runner (Cborrar).
class DataSetQueryRunner : public QueryRunner {
public:
    explicit DataSetQueryRunner(plat::data::ClientDataSet& ds) : ds_(ds) {}
    void close() override { ds_.close(); }
    void setCommandText(const plat::text::Cp1252& sql) override { ds_.commandText = sql; }
    void open() override { ds_.open(); }
    bool isEmpty() override { return ds_.isEmpty(); }
    int recordCount() override { return ds_.recordCount(); }
    plat::text::Cp1252 fieldAsString(int index) override { return ds_.field(index).asString(); }

private:
    plat::data::ClientDataSet& ds_;
};

// Declaration order matters: each component is built after those it refers to (a client
// dataset names its provider by reference), and the persistent fields are destroyed before
// their datasets.
struct DataComponents {
    // Tarnix is made closed, with its layout settings and the preset path, user and password.
    explicit DataComponents(const TarnixPresets& presets = {});
    ~DataComponents();
    DataComponents(const DataComponents&) = delete;
    DataComponents& operator=(const DataComponents&) = delete;

    std::unique_ptr<plat::sql::SqlConnection> Tarnix;

    plat::data::SqlQuery SQLQuery1{"SQLQuery1"};
    plat::data::SqlTable TPuntos{"TPuntos"};
    plat::data::SqlTable TAjuste{"TAjuste"};
    plat::data::SqlStoredProc Scontapend{"Scontapend"};

    plat::data::DataSetProvider PRepArticulos{"PRepArticulos"};
    plat::data::DataSetProvider PBorrar{"PBorrar"};
    plat::data::DataSetProvider Perror{"Perror"};
    plat::data::DataSetProvider PPuntos{"PPuntos"};
    plat::data::DataSetProvider PAjuste{"PAjuste"};

    plat::data::ClientDataSet CRepArticulos{"CRepArticulos", &PRepArticulos};
    plat::data::ClientDataSet Cborrar{"Cborrar", &PBorrar};
    plat::data::ClientDataSet CError{"CError", &Perror};
    plat::data::ClientDataSet CPuntos{"CPuntos", &PPuntos};
    plat::data::ClientDataSet CAjuste{"CAjuste", &PAjuste};

    using FK = plat::data::FieldKind;
    plat::data::Field CRepArticulosVER{CRepArticulos, "CRepArticulosVER", "VER", FK::String, 1};
    plat::data::Field CRepArticulosIDC{CRepArticulos, "CRepArticulosIDC", "IDC", FK::Integer};
    plat::data::Field CRepArticulosERROR{CRepArticulos, "CRepArticulosERROR", "ERROR", FK::Integer};

    plat::data::Field CPuntosPTVT_ID{CPuntos, "CPuntosPTVT_ID", "PTVT_ID", FK::Integer};
    plat::data::Field CPuntosBODE_COD{CPuntos, "CPuntosBODE_COD", "BODE_COD", FK::String, 2};
    plat::data::Field CPuntosPTVT_NOM{CPuntos, "CPuntosPTVT_NOM", "PTVT_NOM", FK::String, 60};
    plat::data::Field CPuntosPTVT_RESP{CPuntos, "CPuntosPTVT_RESP", "PTVT_RESP", FK::String, 60};
    plat::data::Field CPuntosCAJA_ID{CPuntos, "CPuntosCAJA_ID", "CAJA_ID", FK::Integer};
    plat::data::Field CPuntosPTVT_COLOR{CPuntos, "CPuntosPTVT_COLOR", "PTVT_COLOR", FK::String, 8};
    plat::data::Field CPuntosPREF_PRE{CPuntos, "CPuntosPREF_PRE", "PREF_PRE", FK::String, 4};
    plat::data::Field CPuntosTERC_NIT{CPuntos, "CPuntosTERC_NIT", "TERC_NIT", FK::String, 20};
    plat::data::Field CPuntosSUCU_ID{CPuntos, "CPuntosSUCU_ID", "SUCU_ID", FK::Integer};

    plat::data::Field CErrorERRO_CODIGO{CError, "CErrorERRO_CODIGO", "ERRO_CODIGO", FK::String, 20};
    plat::data::Field CErrorERRO_CADENA{CError, "CErrorERRO_CADENA", "ERRO_CADENA", FK::String, 20};
    plat::data::Field CErrorINTERFAZ{CError, "CErrorINTERFAZ", "INTERFAZ", FK::String, 60};

    plat::data::Field CAjusteAJCI_ID{CAjuste, "CAjusteAJCI_ID", "AJCI_ID", FK::Integer};
    plat::data::Field CAjusteAJCI_FECINI{CAjuste, "CAjusteAJCI_FECINI", "AJCI_FECINI", FK::Date};
    plat::data::Field CAjusteAJCI_FECFIN{CAjuste, "CAjusteAJCI_FECFIN", "AJCI_FECFIN", FK::Date};
    plat::data::Field CAjusteAJCI_PORC{CAjuste, "CAjusteAJCI_PORC", "AJCI_PORC", FK::FMTBcd, 15};
    plat::data::Field CAjusteAJCI_FACTOR{CAjuste, "CAjusteAJCI_FACTOR", "AJCI_FACTOR", FK::FMTBcd, 15};

    plat::data::DataSource DPuntos{"DPuntos", &CPuntos};
    plat::data::DataSource DError{"DError", &CError};
    plat::data::DataSource DAjuste{"DAjuste", &CAjuste};

    // Cborrar as the posting statement's look-up runner.
    DataSetQueryRunner CborrarRunner{Cborrar};
};

} // namespace pos::db
