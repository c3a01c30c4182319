// A program started where the installer never ran: it opens on the basic lesson's first splash page and speaks
// that page's words.
#include "tests/endtoend/EndToEndDrive.h"
#include "tests/endtoend/PhysicalDrive.h"
#include "tests/endtoend/EndToEndFixture.h"

#include "engine/core/RegistrySettings.h"

namespace {

using test::EndToEndTest;

class NoInstallValuesTest : public EndToEndTest {};

TEST_F(NoInstallValuesTest, TheProgramOpensOnTheBasicSplashPageWithItsVoice)
{
    LeaveOutInstallValues();
    const int code = RunProgram(3, [] {
        EXPECT_EQ(GetRegistrySettings()->GetInt(u"InstallType", REGISTRY_PRODUCT_KEY), 0);
        test::drive::StartListening();
        ASSERT_TRUE(RunUntil("the first splash page", [] { return Screen() == 11; }, 60));
        EXPECT_TRUE(RunUntil("its voice", [] {
            return test::drive::TimesClipSounded(u"vo_phys\\basic_splash_1a.wav") == 1;
        }, 30));
        test::SaveFrame("first-start-splash11");
        // The page stays: nothing moves on without the learner.
        for (int frame = 0; frame < 60; ++frame)
            Frame();
        EXPECT_EQ(Screen(), 11);
    });
    EXPECT_EQ(code, 0);
}

} // namespace
