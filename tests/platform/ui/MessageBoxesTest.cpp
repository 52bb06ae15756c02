#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

using plat::ui::MessageBoxes;
using plat::ui::RecordingMessageBoxes;
using plat::ui::messageBoxes;
using Kind = RecordingMessageBoxes::Kind;

TEST(MessageBoxes, RecorderKeepsBoxesInOrderAndAnswersFromItsQueue)
{
    RecordingMessageBoxes boxes;
    ASSERT_EQ(&messageBoxes(), &boxes);
    boxes.answerNext(false);
    messageBoxes().showMessage("Comprobante contable correctamente generado.");
    messageBoxes().showError("CPuntos: Cannot perform this operation on a closed dataset");
    EXPECT_FALSE(messageBoxes().confirm("Delete record?"));
    EXPECT_TRUE(messageBoxes().confirm("Delete record?"));   // queue used up: OK

    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes.boxes()[1].kind, Kind::Error);
    EXPECT_EQ(boxes.boxes()[1].raw, "CPuntos: Cannot perform this operation on a closed dataset");
    EXPECT_EQ(boxes.errors(),
              std::vector<std::string>{"CPuntos: Cannot perform this operation on a closed dataset."});
    EXPECT_EQ(boxes.messages(), std::vector<std::string>{"Comprobante contable correctamente generado."});
    EXPECT_EQ(boxes.confirmations().size(), 2u);
    EXPECT_EQ(boxes.lastText(), "Delete record?");
}

TEST(MessageBoxes, NestedRecordersPutBackWhatTheyReplaced)
{
    MessageBoxes* const fallback = &messageBoxes();
    {
        RecordingMessageBoxes outer;
        {
            RecordingMessageBoxes inner;
            messageBoxes().showMessage("x");
            EXPECT_EQ(inner.size(), 1u);
        }
        EXPECT_EQ(&messageBoxes(), &outer);
        EXPECT_TRUE(outer.empty());
    }
    EXPECT_EQ(&messageBoxes(), fallback);
}

TEST(MessageBoxes, WithoutInstalledBoxesTextsGoToStderrAndNothingIsConfirmed)
{
    plat::ui::setMessageBoxes(nullptr);
    testing::internal::CaptureStderr();
    messageBoxes().showMessage("Contabilizaci\xF3n");
    messageBoxes().showError("Sin punto");
    const bool confirmed = messageBoxes().confirm("Delete record?");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(confirmed);
    EXPECT_NE(err.find("Contabilizaci\xC3\xB3n\n"), std::string::npos);   // shown as UTF-8
    EXPECT_NE(err.find("Sin punto.\n"), std::string::npos);
}
