/*
 * Checks the box switchboard that code reaches through messageBoxes(): a RecordingMessageBoxes
 * installs itself for its lifetime and keeps each box in call order, nested recorders put back
 * what they replaced, with nothing installed texts go to stderr and confirmations answer no, and
 * withFullStop decides whether a text gains a final full stop.
 */
#include "platform/ui/MessageBox.h"
#include "support/RecordingMessageBoxes.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using plat::ui::MessageBoxes;
using postest::RecordingMessageBoxes;
using plat::ui::messageBoxes;
using Kind = RecordingMessageBoxes::Kind;

TEST(MessageBoxes, RecorderKeepsBoxesInOrderAndAnswersFromItsQueue)
{
    RecordingMessageBoxes boxes;
    ASSERT_EQ(&messageBoxes(), &boxes);
    // Queues one answer: the first confirm gets false, and the second finds the queue empty and
    // gets OK.
    boxes.answerNext(false);
    messageBoxes().showMessage(QStringLiteral("Comprobante contable correctamente generado."));
    messageBoxes().showError(QStringLiteral("CPuntos: Cannot perform this operation on a closed dataset"));
    EXPECT_FALSE(messageBoxes().confirm(QStringLiteral("Delete record?")));
    EXPECT_TRUE(messageBoxes().confirm(QStringLiteral("Delete record?")));   // queue used up: OK

    ASSERT_EQ(boxes.size(), 4u);
    // Index 1 is the error because boxes are kept in call order.
    EXPECT_EQ(boxes.boxes()[1].kind, Kind::Error);
    EXPECT_EQ(boxes.boxes()[1].raw, QStringLiteral("CPuntos: Cannot perform this operation on a closed dataset"));
    // errors() gives the text with the full stop that raw lacks, since its last character 't' is
    // above '.'.
    EXPECT_EQ(boxes.errors(), QStringList{QStringLiteral("CPuntos: Cannot perform this operation on a closed dataset.")});
    // This message already ends in '.', so it comes back unchanged.
    EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("Comprobante contable correctamente generado.")});
    // Both confirms count, whatever they answered.
    EXPECT_EQ(boxes.confirmations().size(), 2);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Delete record?"));
}

TEST(MessageBoxes, NestedRecordersPutBackWhatTheyReplaced)
{
    // Taken before any recorder exists, so it can be compared once both are gone.
    MessageBoxes* const fallback = &messageBoxes();
    {
        RecordingMessageBoxes outer;
        {
            RecordingMessageBoxes inner;
            messageBoxes().showMessage(QStringLiteral("x"));
            EXPECT_EQ(inner.size(), 1u);
        }
        EXPECT_EQ(&messageBoxes(), &outer);
        // The inner box went only to the inner recorder.
        EXPECT_TRUE(outer.empty());
    }
    EXPECT_EQ(&messageBoxes(), fallback);
}

TEST(MessageBoxes, WithoutInstalledBoxesTextsGoToStderrAndNothingIsConfirmed)
{
    // Even with nothing installed, messageBoxes() still returns an object to call, the stderr
    // fallback.
    plat::ui::setMessageBoxes(nullptr);
    testing::internal::CaptureStderr();
    messageBoxes().showMessage(QStringLiteral("Contabilización"));
    messageBoxes().showError(QStringLiteral("Sin punto"));
    const bool confirmed = messageBoxes().confirm(QStringLiteral("Delete record?"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(confirmed);
    EXPECT_NE(err.find("Contabilizaci\xC3\xB3n\n"), std::string::npos) << err;   // the terminal's UTF-8, once
    // Only the error gains a full stop on stderr: the message is looked for ending straight in its
    // line break.
    EXPECT_NE(err.find("Sin punto.\n"), std::string::npos) << err;
}

TEST(WithFullStop, AppendsOnlyAfterCodesAboveTheFullStop)
{
    // Each pair is input and expected output; the rule compares the last character's code with '.'
    // (46), so '.' itself and anything below it, such as ')' 41, a quote 39 or a blank 32, leave
    // the text alone, and empty input stays empty.
    const std::pair<QString, QString> cases[] = {
        {u""_qs, u""_qs},
        {u"."_qs, u"."_qs},
        {u"abc)"_qs, u"abc)"_qs},
        {u"abc'"_qs, u"abc'"_qs},
        {u"abc "_qs, u"abc "_qs},
        {u"x"_qs, u"x."_qs},
        {u"Division by zero"_qs, u"Division by zero."_qs},
        {u"a/"_qs, u"a/."_qs},            // '/' is 47: just above the full stop
        {u"a-"_qs, u"a-"_qs},             // '-' is 45
        {u"línea\r"_qs, u"línea\r"_qs},   // a line break is a control character
        {u"Conexió"_qs, u"Conexió."_qs},  // a letter beyond ASCII counts by its code
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(plat::ui::withFullStop(in), out) << in;
}
