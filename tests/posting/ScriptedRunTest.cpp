// The posting run's outcomes through the real window, over a company database whose
// posting procedure is replaced by one that returns the rows each step asks for and
// records how it was called, and whose follow-up records the vouchers it is handed.
// The steps run one after the other on one window: several rules are about what one
// run leaves for the next.
#include "posting/WindowFixture.h"

#include "posting/PostingTexts.h"

#include <optional>

using namespace postest;
namespace texts = pos::posting::texts;

namespace {

// A follow-up handed this voucher fails, as a server error would.
constexpr int kFailingVoucher = 666;

void scriptTheProcedures(plat::sql::SqlConnection& c)
{
    for (const char* ddl : {
             "CREATE TABLE SCRIPTED_ROWS (N INTEGER, IDC INTEGER, ERR INTEGER)",
             "CREATE TABLE SCRIPTED_CALLS (N INTEGER, NIT VARCHAR(250), PREFIJO VARCHAR(20), PUNTO INTEGER)",
             "CREATE TABLE SCRIPTED_FOLLOWUPS (N INTEGER, IDCNT INTEGER)",
             "CREATE TABLE SCRIPTED_REFUSE (X INTEGER)",
             "CREATE SEQUENCE SCRIPTED_SEQ",
             "CREATE EXCEPTION SCRIPTED_FAILURE 'refused by the script'",
             "CREATE OR ALTER PROCEDURE contabil_facturas_contado (FECHA DATE, NIT VARCHAR(250), "
             "PREFIJO VARCHAR(20), PUNTO INTEGER, INTERFAZ INTEGER) "
             "RETURNS (VER CHAR(1), IDC INTEGER, ERROR INTEGER) AS BEGIN "
             "  IF (EXISTS (SELECT 1 FROM SCRIPTED_REFUSE)) THEN EXCEPTION SCRIPTED_FAILURE; "
             "  INSERT INTO SCRIPTED_CALLS VALUES (NEXT VALUE FOR SCRIPTED_SEQ, :NIT, :PREFIJO, :PUNTO); "
             "  FOR SELECT IDC, ERR FROM SCRIPTED_ROWS ORDER BY N INTO :IDC, :ERROR DO SUSPEND; "
             "END",
             "CREATE OR ALTER PROCEDURE CONTABILIZA_PENDIENTE (IDCNT INTEGER) AS BEGIN "
             "  IF (IDCNT = 666) THEN EXCEPTION SCRIPTED_FAILURE; "
             "  INSERT INTO SCRIPTED_FOLLOWUPS VALUES (NEXT VALUE FOR SCRIPTED_SEQ, :IDCNT); "
             "END",
         })
        c.execute(ddl);
}

struct Row {
    std::optional<int> idc, error;
};

struct Step {
    const char* what;
    const char* choose;                 // the point chosen before the run; nullptr: none
    std::vector<Row> rows;              // what the posting procedure returns
    std::vector<plat::text::Cp1252> errors;    // codes recorded in errores before the run (type 31, id 0)
    bool refuse;                        // the posting procedure raises
    // What follows:
    QStringList messages;               // plain boxes, in order
    int errorBoxes;
    std::vector<int> followUps;         // vouchers handed to the follow-up by this run
    int postedPoint;                    // PTVT_ID the call carried; 0: no call
    std::vector<plat::text::Cp1252> listed;    // the error grid's rows after the run: code and interface
    bool panelShown;
    bool resultOpen;
};

const std::vector<plat::text::Cp1252> kFirstListing{"A1 CONTADO NORTE", "A2 CONTADO NORTE"};
const std::vector<plat::text::Cp1252> kSecondListing{"B1 CONTADO NORTE", "B2 CONTADO NORTE", "B3 CONTADO NORTE"};
const std::vector<plat::text::Cp1252> kThirdListing{"C1 CONTADO SUR", "C2 CONTADO SUR"};

const Step kSteps[] = {
    {"nothing chosen after connecting posts the list's first point; no row", nullptr, {}, {}, false,
     {texts::kNothingPosted}, 0, {}, 1, {}, false, false},
    {"a negative voucher without errors is followed up", "2", {{-7, -1}}, {}, false,
     {texts::kVoucherGenerated}, 0, {-7}, 2, {}, false, false},
    {"errors with a voucher: the message and the listing, never the follow-up", nullptr, {{5, 1}},
     {"X0", "A1", "A2"}, false, {texts::kPostingErrors}, 0, {}, 2, kFirstListing, false, false},
    {"a second listing shows its own rows only", nullptr, {{0, 2}}, {"B1", "B2", "B3"}, false,
     {texts::kPostingErrors}, 0, {}, 2, kSecondListing, false, false},
    {"nothing to say: the grid keeps the last listing", nullptr, {{0, 0}}, {}, false, {}, 0, {}, 2,
     kSecondListing, false, false},
    {"nulls read as 0", nullptr, {{std::nullopt, std::nullopt}}, {}, false, {}, 0, {}, 2, kSecondListing,
     false, false},
    {"a null error with a voucher is followed up", nullptr, {{11, std::nullopt}}, {}, false,
     {texts::kVoucherGenerated}, 0, {11}, 2, kSecondListing, false, false},
    {"only the first row counts", "3", {{9, 0}, {10, 3}}, {}, false, {texts::kVoucherGenerated}, 0, {9}, 3,
     kSecondListing, false, false},
    {"a failing follow-up stops the run with the result open and the panel hidden", nullptr,
     {{kFailingVoucher, 0}}, {}, false, {}, 1, {}, 3, kSecondListing, false, true},
    {"the next run reads its own result, not the one left open", nullptr, {{12, 0}}, {}, false,
     {texts::kVoucherGenerated}, 0, {12}, 3, kSecondListing, false, false},
    {"errors after a run that stopped at the follow-up", nullptr, {{kFailingVoucher, 0}}, {}, false, {}, 1,
     {}, 3, kSecondListing, false, true},
    {"... list only this run's errors, and nothing is followed up", nullptr, {{kFailingVoucher, 1}},
     {"C1", "C2"}, false, {texts::kPostingErrors}, 0, {}, 3, kThirdListing, false, false},
    {"a posting call that fails leaves the panel shown", nullptr, {{13, 0}}, {}, true, {}, 1, {}, 0,
     kThirdListing, true, false},
    {"and the next call that returns hides it", nullptr, {{0, 0}}, {}, false, {}, 0, {}, 3, kThirdListing,
     false, false},
};

std::vector<plat::text::Cp1252> listedCodes(pos::posting::Tfquellar& w)
{
    std::vector<plat::text::Cp1252> out;
    if (!w.data().CError.active())
        return out;
    for (int r = 0; r < w.data().CError.recordCount(); ++r)
        out.push_back(w.data().CError.textAt(r, w.data().CErrorERRO_CODIGO.index()) + " " +
                      w.data().CError.textAt(r, w.data().CErrorINTERFAZ.index()));
    std::sort(out.begin(), out.end());
    return out;
}

plat::text::Cp1252 sqlInt(const std::optional<int>& v) { return v ? plat::text::Cp1252::number(*v) : "NULL"; }

TEST(PostingRun, OutcomesOfAScriptedProcedure)
{
    CompanyDb db;
    auto check = openDirect(db);
    scriptTheProcedures(*check);
    Window w;
    w.connect(db);
    ASSERT_TRUE(w.ui.SpeedButton3->isEnabled()) << w.boxes.lastText();
    w.setDate(2003, 1, 20);

    int item = 100;
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.what);
        check->execute("DELETE FROM SCRIPTED_ROWS");
        for (std::size_t i = 0; i < s.rows.size(); ++i)
            check->execute("INSERT INTO SCRIPTED_ROWS VALUES (" + plat::text::Cp1252::number(std::int64_t(i)) + ", " +
                           sqlInt(s.rows[i].idc) + ", " + sqlInt(s.rows[i].error) + ")");
        // Each step's errors go above the earlier ones, with an unused item before them so
        // that the listing reaches back exactly to the first of them.
        item += 10;
        for (const plat::text::Cp1252& code : s.errors)
            check->execute("INSERT INTO errores (erro_item, erro_tipodoc, erro_iddoc, erro_codigo, erro_cadena) "
                           "VALUES (" + plat::text::Cp1252::number(++item) + ", 31, 0, '" + code + "', '')");
        check->execute("DELETE FROM SCRIPTED_REFUSE");
        if (s.refuse)
            check->execute("INSERT INTO SCRIPTED_REFUSE VALUES (1)");
        const std::int64_t callsBefore = countOf(*check, "SELECT COUNT(*) FROM SCRIPTED_CALLS");
        const std::int64_t seqBefore = countOf(*check, "SELECT GEN_ID(SCRIPTED_SEQ, 0) FROM RDB$DATABASE");
        if (s.choose)
            w.choosePoint(s.choose);
        w.boxes.clear();

        w.press(Qt::Key_F2);

        EXPECT_EQ(w.boxes.messages(), s.messages);
        EXPECT_EQ(static_cast<int>(w.boxes.errors().size()), s.errorBoxes) << w.boxes.lastText();
        const auto calls = rowsOf(*check, "SELECT PREFIJO, PUNTO, NIT FROM SCRIPTED_CALLS WHERE N > " +
                                              plat::text::Cp1252::number(seqBefore) + " ORDER BY N");
        if (s.postedPoint == 0) {
            EXPECT_EQ(countOf(*check, "SELECT COUNT(*) FROM SCRIPTED_CALLS"), callsBefore);
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0][0], "PV0" + plat::text::Cp1252::number(s.postedPoint));
            EXPECT_EQ(calls[0][1], plat::text::Cp1252::number(s.postedPoint));
        }
        std::vector<int> followUps;
        for (const auto& r : rowsOf(*check, "SELECT IDCNT FROM SCRIPTED_FOLLOWUPS WHERE N > " +
                                                plat::text::Cp1252::number(seqBefore) + " ORDER BY N"))
            followUps.push_back(std::stoi(r[0].bytes()));
        EXPECT_EQ(followUps, s.followUps);
        EXPECT_EQ(listedCodes(*w), s.listed);
        EXPECT_EQ(w.ui.DBGridEh1->isEnabled(), !s.listed.empty());
        EXPECT_EQ(w.ui.Panel5->isVisibleTo(w.w.get()), s.panelShown);
        EXPECT_EQ(w->data().CRepArticulos.active(), s.resultOpen);
    }

    // Closing the window closes a result that a failed run left open.
    check->execute("DELETE FROM SCRIPTED_ROWS");
    check->execute("INSERT INTO SCRIPTED_ROWS VALUES (0, 666, 0)");
    w.press(Qt::Key_F2);
    ASSERT_TRUE(w->data().CRepArticulos.active());
    w.boxes.clear();
    w.press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->data().CRepArticulos.active());
    EXPECT_TRUE(w.boxes.empty()) << w.boxes.lastText();
}

} // namespace
