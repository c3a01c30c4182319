// A card the learner carries with the mouse in both physical lessons, in the real frame loop with the shipped data
// at 800x600: at every step of the carry, the button held, the frame shows the card's face whole under the pointer,
// above every card of the table, whatever pile it was taken from: a blocker carried over an attacker and its aura,
// a dead creature and a spent spell carried to the graveyard, a spell carried from the hand. The game then plays on
// to the next turn. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "app/MainLoop.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindows.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "engine/sound/VoiceQueue.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonBox.h"
#include "lessons/PaymentAdvice.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TargetPrompt.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::DealFromDeck;
using test::DealLandsToPay;
using test::Frame;
using test::PlayUntil;
using test::PlayUntilBetweenGestures;
using test::Tick;
using test::TickUntil;
using test::VisiblePoint;

constexpr int KIND_BLOCKS_ASSIGN = 24;
constexpr int KIND_CLEANUP = 14;
constexpr int KIND_RESPONSE_DONE = 19;
// A face drawn whole shows every texel; one under another card's strip loses more than this.
constexpr double WHOLE_FACE = 0.97;

struct Texels {
    const std::uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The texel at the point, clamped into the texture; 0 (keyed) without one.
    std::uint16_t At(int x, int y) const
    {
        if (pixels == nullptr || width <= 0 || height <= 0)
            return 0;
        return pixels[std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1)];
    }
};

Texels TexelsOf(int texture)
{
    if (texture < 0)
        return {};
    const TextureEntry& entry = GetRaster()->GetTextureEntry(texture);
    return {entry.handle ? entry.handle->pixels.data() : entry.converted.get(), entry.width, entry.height};
}

// The share of the rectangle's pixels that show the face stretched over it, its keyed texels left out, and those
// outside the frame or under a box (a window that is no card's), which stands over the table; a texel beside the
// one sampled counts too, as stretches round differently, and so does a texel of the dim overlay the table tiles
// over a card that leaves play.
double FaceShare(const Frame& frame, int texture, const RasterRect& rect)
{
    const Texels face = TexelsOf(texture);
    const Texels dim = TexelsOf(GetTextureByName(u"sick"));
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (face.pixels == nullptr || width <= 0 || height <= 0)
        return 0.0;
    int counted = 0;
    int matched = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, frame.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, frame.width); ++x) {
            const int tx = (2 * (x - rect.left) + 1) * face.width / (2 * width);
            const int ty = (2 * (y - rect.top) + 1) * face.height / (2 * height);
            const GUI_Window* const window = GetGUIManager()->GetWindowAt(x, y);
            if (face.At(tx, ty) == 0 || (window != nullptr && GetCardWindowActor(window) == nullptr))
                continue;
            ++counted;
            const std::uint16_t pixel = test::PixelAt(frame, x, y);
            bool near = dim.width > 0 && dim.height > 0 &&
                        dim.At((x - rect.left) % dim.width, (y - rect.top) % dim.height) == pixel;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = face.At(tx + dx, ty + dy) == pixel;
            matched += near ? 1 : 0;
        }
    }
    return counted > 0 ? static_cast<double>(matched) / counted : 0.0;
}

// The learner's hand carrying a card, the button held: the frame each move draws (only what changed, as in a
// window) must show the card's face whole, the pointer on it.
class Carrier {
public:
    Carrier(const CardActor* card, std::string name) : m_Card(card), m_Name(std::move(name)) {}

    void Press(int x, int y)
    {
        m_X = x;
        m_Y = y;
        test::Mouse(plat::EventType::MouseMove, x, y);
        test::Mouse(plat::EventType::ButtonDown, x, y);
    }

    // In steps to the point, each step looked at.
    void MoveTo(int toX, int toY, int steps = 8)
    {
        const int fromX = m_X;
        const int fromY = m_Y;
        for (int i = 1; i <= steps; ++i) {
            m_X = fromX + (toX - fromX) * i / steps;
            m_Y = fromY + (toY - fromY) * i / steps;
            test::Mouse(plat::EventType::MouseMove, m_X, m_Y);
            Look();
        }
    }

    // The frame drawn now, the pointer still.
    void Look()
    {
        ++m_Step;
        const Frame& frame = plat::headless::LastFrame();
        test::SaveFrame(frame, "carried-" + m_Name + "-" + std::to_string(m_Step));
        RasterRect rect;
        GetGameDisplay()->GetCardRect(m_Card, rect, false);
        if (m_Away == 0 && !(m_X >= rect.left && m_X < rect.right && m_Y >= rect.top && m_Y < rect.bottom))
            m_Away = m_Step;
        if (m_Hidden == 0 && FaceShare(frame, m_Card->m_Texture, rect) < WHOLE_FACE)
            m_Hidden = m_Step;
    }

    int X() const { return m_X; }
    int Y() const { return m_Y; }

    void Release()
    {
        test::Mouse(plat::EventType::ButtonUp, m_X, m_Y);
        EXPECT_EQ(m_Away, 0) << m_Name << ": the card is away from the pointer from step " << m_Away;
        EXPECT_EQ(m_Hidden, 0) << m_Name << ": the card's face is not drawn whole from step " << m_Hidden;
    }

private:
    const CardActor* m_Card;
    std::string m_Name;
    int m_X = 0;
    int m_Y = 0;
    int m_Step = 0;
    int m_Away = 0;
    int m_Hidden = 0;
};

// The learner presses on the card where it shows, carries it to the point and lets it go there.
void Carry(const CardActor* card, int toX, int toY, const std::string& name)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(card, x, y)) << name << ": the card does not show";
    Carrier hand(card, name);
    hand.Press(x, y);
    hand.MoveTo(toX, toY);
    hand.Release();
}

void CarryToCentre(const CardActor* card, const RasterRect& to, const std::string& name)
{
    Carry(card, (to.left + to.right) / 2, (to.top + to.bottom) / 2, name);
}

// The learner white and red; the CPU blue, black and green, whose advanced deck holds an aura.
void StartGame(int mode)
{
    Tick();
    SetChosenColours(COLOUR_WHITE, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_GREEN);
    plat::SeedRand(3);
    ResetTable(mode);
}

bool IsPlainCreature(const CARD& c)
{
    return c.GetCardType() == CT_CREATURE && !c.HasActivatedAbility() && !c.HasStaticAbility();
}

// A creature that dies at the hands of its own card: blocked by one, the two trade.
bool IsTrader(const CARD& c)
{
    return IsPlainCreature(c) && c.GetCreatureStats()->power >= c.GetCreatureStats()->toughness &&
           !c.GetCreatureStats()->flying;
}

bool IsCpuMainPhase()
{
    const Actor* const cpu = GetCpuPlayerActor();
    return s_CpuTurn && !s_HumanTurn && cpu != nullptr && cpu->GetState() == CPU_STEP_MAIN;
}

struct Fight {
    CardActor* attacker = nullptr;
    CardActor* aura = nullptr;
    // The last of the learner's copies of the attacker.
    CardActor* blocker = nullptr;
};

// The game plays on to the CPU's attack with a creature that trades with its own card, wearing the CPU's aura when
// asked and its deck holds one; the learner is dealt that many copies of the attacker and the blocking page is up.
void PlayToBlockingPage(int mode, test::ScriptedLearner& learner, int copies, bool aura, Fight& fight)
{
    StartGame(mode);
    ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); })) << "no CPU turn came";
    fight.attacker = DealFromDeck(PLAYER_CPU, false, IsTrader);
    ASSERT_NE(fight.attacker, nullptr);
    if (aura) {
        fight.aura = DealFromDeck(PLAYER_CPU, false, [](const CARD& c) {
            return c.GetCardType() == CT_ENCHANT && c.GetSubType() == ENCH_CREATURE && !c.IsEnchantOffensive();
        });
        ASSERT_EQ(fight.aura != nullptr, mode == 2) << "the advanced CPU deck holds an aura, the basic one none";
        if (fight.aura != nullptr)
            fight.attacker->AttachCard(fight.aura);
    }
    ASSERT_TRUE(PlayUntil(learner, [&] { return fight.attacker->IsAttacking() || s_HumanTurn; }))
        << "no attack came";
    ASSERT_TRUE(fight.attacker->IsAttacking());
    for (int i = 0; i < copies; ++i)
        fight.blocker = test::DealCardOnTable(fight.attacker->GetId(), PLAYER_HUMAN);
    ASSERT_NE(fight.blocker, nullptr);
    ASSERT_TRUE(PlayUntil(learner, [&] { return GetShownLessonBox(KIND_BLOCKS_ASSIGN) != nullptr && learner.Idle(); }))
        << "no blocking advice";
    for (int i = 0; i < 30; ++i)
        Tick();
}

using CarriedCardLoopTest = test::PhysicalTableFixture;
class CarriedInFightTest : public CarriedCardLoopTest, public ::testing::WithParamInterface<int> {};

// The CPU attacks with a creature wearing its aura where the deck has one; the learner carries its own copy of the
// creature over the aura and the attacker and lets it go there: it blocks, the two trade, and the learner carries
// its dead creature to the graveyard. The game goes on to the learner's turn.
TEST_P(CarriedInFightTest, TheBlockerAndThenTheDeadAreDrawnUnderThePointer)
{
    const int mode = GetParam();
    RunInside([mode] {
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        Fight fight;
        ASSERT_NO_FATAL_FAILURE(PlayToBlockingPage(mode, learner, 1, true, fight));
        CardActor* const attacker = fight.attacker;
        CardActor* const aura = fight.aura;
        CardActor* const blocker = fight.blocker;

        // Over the aura's strip, the carried card's middle lies on the attacker.
        int toX = 0;
        int toY = 0;
        ASSERT_TRUE(VisiblePoint(aura != nullptr ? aura : attacker, toX, toY));
        ASSERT_NO_FATAL_FAILURE(Carry(blocker, toX, toY, "blocker-" + std::to_string(mode)));
        ASSERT_TRUE(TickUntil([&] { return blocker->GetBlockedAttacker() == attacker; }, 10)) << "no block was made";

        ASSERT_TRUE(PlayUntil(learner, [&] { return IsCardPendingForOwner(blocker); }, 6000))
            << "the blocker did not die";
        for (int i = 0; i < 30; ++i)
            Tick();
        RasterRect graveyard;
        GetGameDisplay()->GetPlayerGraveyardRect(graveyard, false);
        const int buried = GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount;
        ASSERT_NO_FATAL_FAILURE(CarryToCentre(blocker, graveyard, "dead-" + std::to_string(mode)));
        EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount, buried + 1) << "the dead creature is not buried";
        EXPECT_TRUE(PlayUntil(learner, [] { return s_HumanTurn; }, 6000)) << "the game stands still after the fight";
    });
}

class CarriedSpellTest : public CarriedCardLoopTest, public ::testing::WithParamInterface<int> {};

// A spell that deals damage to a target.
bool IsDamageSpell(const CARD& c)
{
    const EffectSpec* const effect = c.GetSpellEffect();
    return (c.GetCardType() == CT_SORCERY || c.GetCardType() == CT_INSTANT) && effect != nullptr &&
           effect->effectType == EFFECT_DAMAGE && effect->needsTarget;
}

// The words of the box the learner reads.
std::u16string ShownWords()
{
    return IsLessonBoxShowing() ? GetLessonBox()->GetText() : std::u16string();
}

bool HasQueuedVoice(std::u16string_view clip)
{
    for (std::size_t i = 0; i < VoiceQueueLength(); ++i)
        if (GetQueuedVoicePath(i).find(clip) != std::u16string::npos)
            return true;
    return false;
}

// In its main phase the learner carries a damage spell from the hand onto the table, aims it at the CPU's creature
// and pays. Spent, the spell is carried onto the CPU's graveyard: refused there, it comes back and the box says
// whose graveyard it goes to, with its clip. Carried to the learner's own graveyard it is buried, the box goes back
// to its own words, and the game goes on to the CPU's turn.
TEST_P(CarriedSpellTest, TheSpellIsDrawnUnderThePointerFromTheHandAndToTheGraveyard)
{
    const int mode = GetParam();
    const std::string name = std::to_string(mode);
    RunInside([mode, name] {
        StartGame(mode);
        test::ScriptedLearner learner;
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, test::IsQuietMainPhase, 40000)) << "no main phase came";
        CardActor* const spell = DealFromDeck(PLAYER_HUMAN, true, IsDamageSpell);
        ASSERT_NE(spell, nullptr);
        const int damage = spell->GetSpellEffect()->damageAmt;
        CardActor* const target = DealFromDeck(PLAYER_CPU, false, [damage](const CARD& c) {
            return IsPlainCreature(c) && c.GetCreatureStats()->toughness <= damage;
        });
        ASSERT_NE(target, nullptr);
        for (int i = 0; i < 40; ++i)
            Tick();
        test::AnswerCardDialogs(6);
        const std::vector<CardActor*> lands = DealLandsToPay(*spell);
        for (int i = 0; i < 40; ++i)
            Tick();

        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        ASSERT_NO_FATAL_FAILURE(CarryToCentre(spell, area, "spell-from-hand-" + name));
        ASSERT_TRUE(TickUntil([] { return IsTargetPromptOpen(); }, 120)) << "no target prompt";
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(target, x, y));
        test::Click(x, y);
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr; }, 120)) << "no payment";
        for (CardActor* const land : lands) {
            if (GetShownLessonBox(PAYMENT_BOX_SPELL) == nullptr)
                break;
            ASSERT_TRUE(VisiblePoint(land, x, y));
            test::Click(x, y);
        }
        if (GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr)
            test::PressBoxButton(PAYMENT_BOX_SPELL, PAYMENT_BUTTON_DONE);
        // An instant waits on the stack for answers: the learner has none and says it is done.
        const auto spent = [spell] { return IsCardPendingForOwner(spell) && GetShownLessonBox(KIND_CLEANUP); };
        ASSERT_TRUE(TickUntil([&] { return spent() || GetShownLessonBox(KIND_RESPONSE_DONE) != nullptr; }, 3000));
        test::PressBoxButton(KIND_RESPONSE_DONE, 0);
        ASSERT_TRUE(TickUntil(spent, 3000))
            << "the spell was not spent, or nothing asked for it";

        RasterRect theirs;
        GetGameDisplay()->GetOpponentGraveyardRect(theirs, false);
        const int theirCount = GetPlayerState(PLAYER_CPU)->m_GraveyardCount;
        ASSERT_NO_FATAL_FAILURE(CarryToCentre(spell, theirs, "spent-to-theirs-" + name));
        const auto refused = [] { return ShownWords().find(u"opponent's graveyard") != std::u16string::npos; };
        EXPECT_TRUE(TickUntil(refused, 10)) << "the refusal says nothing: " << plat::ToUtf8(ShownWords());
        EXPECT_TRUE(HasQueuedVoice(u"tograve_WrongGraveyard")) << "the refusal is not spoken";
        test::DrawFrame("refused-at-their-graveyard-" + name, 20);
        EXPECT_TRUE(IsCardPendingForOwner(spell)) << "the spell was taken on the CPU's graveyard";
        EXPECT_EQ(GetPlayerState(PLAYER_CPU)->m_GraveyardCount, theirCount);
        EXPECT_TRUE(refused()) << "the refusal went before the spell was buried";

        RasterRect ours;
        GetGameDisplay()->GetPlayerGraveyardRect(ours, false);
        const int ourCount = GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount;
        // The learner waits for the spell to glide back to its place before taking it again.
        for (int i = 0; i < 40; ++i)
            Tick();
        ASSERT_NO_FATAL_FAILURE(CarryToCentre(spell, ours, "spent-to-ours-" + name));
        EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount, ourCount + 1) << "the spell is not buried";
        for (int i = 0; i < 10; ++i)
            Tick();
        EXPECT_FALSE(refused()) << "the refusal outlives it";
        EXPECT_TRUE(PlayUntilBetweenGestures(learner, [] { return s_CpuTurn && !s_HumanTurn; }, 20000))
            << "the turn stands still after the spell";
    });
}

// Both physical lessons in a window maximised on a large screen.
class CarriedAcrossResizeTest : public test::AppFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"}, 1280, 1024);
        ForgetLastGame();
    }
};

// A point of the card near its lower right corner where its own window takes the press.
bool FarPoint(const CardActor* card, int& x, int& y)
{
    RasterRect r;
    GetGameDisplay()->GetCardRect(card, r, false);
    for (y = r.bottom - 4; y > r.top; y -= 4)
        for (x = r.right - 4; x > r.left; x -= 4)
            if (GetCardWindowActor(GetGUIManager()->GetWindowAt(x, y)) == card)
                return true;
    return false;
}

// The CPU attacks a learner whose side of the table is full of creatures. The learner presses one near its lower
// right corner and carries it towards the attacker; the window is restored smaller under the carry, and the cards
// shrink: the carried card stays whole under the pointer, and let go on the attacker it blocks. The game goes on
// to the learner's turn.
TEST_P(CarriedAcrossResizeTest, TheCardStaysUnderThePointerAsItShrinks)
{
    const int mode = GetParam();
    RunInside([mode] {
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        Fight fight;
        ASSERT_NO_FATAL_FAILURE(PlayToBlockingPage(mode, learner, 12, false, fight));
        const CardActor* const attacker = fight.attacker;
        const CardActor* const blocker = fight.blocker;

        int x = 0;
        int y = 0;
        ASSERT_TRUE(FarPoint(blocker, x, y)) << "the creature does not show";
        Carrier hand(blocker, "across-resize-" + std::to_string(mode));
        hand.Press(x, y);
        hand.MoveTo(400, 300, 4);
        int before = 0;
        int height = 0;
        GetGameDisplay()->GetCardDrawSize(blocker, before, height, false);
        test::QueueSize(800, 600, SIZE_RESTORED);
        for (int i = 0; i < 5; ++i) {
            Tick();
            hand.Look();
        }
        ASSERT_EQ(s_ClientWidth, 800);
        int after = 0;
        GetGameDisplay()->GetCardDrawSize(blocker, after, height, false);
        EXPECT_LT(after, before) << "the cards did not shrink";
        // The learner lays the card it carries on the attacker, middle on middle.
        RasterRect carried;
        GetGameDisplay()->GetCardRect(blocker, carried, false);
        RasterRect target;
        GetGameDisplay()->GetCardRect(attacker, target, false);
        hand.MoveTo(hand.X() + (target.left + target.right - carried.left - carried.right) / 2,
                    hand.Y() + (target.top + target.bottom - carried.top - carried.bottom) / 2);
        hand.Release();
        EXPECT_TRUE(TickUntil([&] { return blocker->GetBlockedAttacker() == attacker; }, 10)) << "no block was made";
        EXPECT_TRUE(PlayUntil(learner, [] { return s_HumanTurn; }, 6000)) << "the game stands still after the fight";
    });
}

INSTANTIATE_TEST_SUITE_P(BothLessons, CarriedAcrossResizeTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(BothLessons, CarriedInFightTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(BothLessons, CarriedSpellTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });

} // namespace
