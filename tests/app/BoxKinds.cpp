#include "tests/app/BoxKinds.h"

namespace test {

const std::vector<BoxKind>& BoxKinds()
{
    static const std::vector<BoxKind> kinds = {
        // The physical lesson's box.
        {"main phase before combat",
         {u"PHYSDLG_BUTTON_Attack", u"PHYSDLG_BUTTON_EndTurn"},
         {u"PRE_PHYSDLG_BASIC_PreCombatMainPhase", u"PRE_PHYSDLG_BASIC_PreCombatMainPhase_NoLandLeft",
          u"PRE_PHYSDLG_ADV_PreCombatMainPhase", u"PRE_PHYSDLG_ADV_PreCombat_Attack",
          u"PRE_PHYSDLG_ADV_PreCombat_NoAttacker", u"PRE_PHYSDLG_ADV_PreCombat_NoCreature",
          u"PRE_PHYSDLG_PreCombat_MustAttack"}},
        {"main phase after combat",
         {u"PHYSDLG_BUTTON_EndTurn"},
         {u"PRE_PHYSDLG_PostCombatMainPhase", u"PHYSDLG_BASIC_PostCombatMainPhase_NoLandLeft",
          u"PHYSDLG_BASIC_PostCombatMainPhase_CantPlayAnything"}},
        {"first turn's main phase", {u"PHYSDLG_BUTTON_EndTurn"}, {u"PHYSDLG_BASIC_PreCombatMainPhase_FirstTurn"}},
        {"first draw", {u"STR_OK"}, {u"PHYSDLG_BASIC_FirstTurnDrawStep"}},
        {"turn ended without attacking",
         {u"PHYSDLG_BUTTON_Attack", u"PHYSDLG_BUTTON_EndTurn"},
         {u"PHYSDLG_PassAndNoAttack"}},
        {"cards left to play", {u"PHYSDLG_BUTTON_PlayMoreCards", u"PHYSDLG_BUTTON_EndTurn"}, {u"PHYSDLG_PlayMoreCards"}},
        {"declaring attackers", {u"PHYSDLG_BUTTON_DoneAttacking", u"PHYSDLG_BUTTON_NoAttackers"}, {u"PHYS_ATTACK_Declare"}},
        // While a creature must attack, No Attack is greyed: its words offer only Done Attacking.
        {"declaring attackers, one of which must attack",
         {u"PHYSDLG_BUTTON_DoneAttacking"},
         {u"PHYS_ATTACK_Declare_MustAttack"}},
        // The note that stands in for the attack page's greyed-out Done Attacking has no button of its own.
        {"the must-attack note", {}, {u"PHYS_ADV_MustAttack_1", u"PHYS_ADV_MustAttack_N"}},
        {"before declaring attackers",
         {u"PHYSDLG_BUTTON_Next"},
         {u"PHYS_ATTACK_Blockers1", u"PHYS_ATTACK_Blockers2", u"PHYS_ATTACK_NoBlockers"}},
        {"done without attackers", {u"STR_OK"}, {u"PHYS_ATTACK_Declare_Misclick_Done"}},
        {"a creature dropped on a creature", {u"STR_OK"}, {u"PHYSDLG_ERROR_CantDropToAttack"}},
        {"answering the attack", {u"PHYSDLG_BUTTON_Pass", u"PHYSDLG_BUTTON_Respond"}, {u"PHYSDLG_PlayerAttack_IA_Prompt"}},
        {"answering the blocks",
         {u"PHYSDLG_BUTTON_Pass", u"PHYSDLG_BUTTON_Respond"},
         {u"PHYSDLG_PlayerBlock_IA_Prompt", u"PHYSDLG_PlayerNoBlock_IA_Prompt"}},
        {"no blockers",
         {u"STR_OK"},
         {u"PHYSDLG_NoAvailableBlockers", u"PHYSDLG_BASIC_PrepareForPain1", u"PHYSDLG_BASIC_PrepareForPain2"}},
        {"blocks, first page",
         {u"PHYSDLG_BUTTON_Next"},
         {u"PRE_PHYSDLG_BASIC_AssignBlockers_OneAttacker_YesTapped1",
          u"PRE_PHYSDLG_BASIC_AssignBlockers_OneAttacker_NoTapped1",
          u"PRE_PHYSDLG_BASIC_AssignBlockers_MultipleAttackers_YesTapped1",
          u"PRE_PHYSDLG_BASIC_AssignBlockers_MultipleAttackers_NoTapped1"}},
        {"blocks",
         {u"PHYSDLG_BUTTON_DoneBlocking", u"PHYSDLG_BUTTON_NoBlockers"},
         {u"PRE_PHYSDLG_BASIC_AssignBlockers_OneAttacker_YesTapped2",
          u"PRE_PHYSDLG_BASIC_AssignBlockers_OneAttacker_NoTapped2",
          u"PRE_PHYSDLG_BASIC_AssignBlockers_MultipleAttackers_YesTapped2",
          u"PRE_PHYSDLG_BASIC_AssignBlockers_MultipleAttackers_NoTapped2", u"PHYSDLG_AssignBlockers"}},
        {"done without blockers", {u"STR_OK"}, {u"PHYSDLG_AssignBlockers_Misclick_Done"}},
        // It Survives stands only while the learner's fighter lives and none of its dead waits for the graveyard.
        // Which side a fight's words destroyed is not told by them alone (the attacker's and the blocker's names
        // stand in the same places), so only the both-survive words and the closing line that names the button
        // hold the box to it.
        {"a fight of one on one the learner's creature survived",
         {u"PHYSDLG_BUTTON_CreatureSurvives"},
         {u"PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_BOUNCE", u"PRE_PHYSDLG_BASIC_OPPATTACK_1ON1_BOUNCE",
          u"PHYSDLG_BASIC_1ON1_YourCreatureSurvives"}},
        {"a fight of one on one with a side destroyed",
         {},
         {u"PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_KILL", u"PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_DIE",
          u"PRE_PHYSDLG_BASIC_PLAYERATTACK_1ON1_TRADE", u"PRE_PHYSDLG_BASIC_OPPATTACK_1ON1_KILL",
          u"PRE_PHYSDLG_BASIC_OPPATTACK_1ON1_DIE", u"PRE_PHYSDLG_BASIC_OPPATTACK_1ON1_TRADE"}},
        // Respond stands beside OK in the advanced lesson only.
        {"the opponent's spell or ability",
         {u"STR_OK"},
         {u"PHYS_STACK_OPPSPELL_COUNTER_CR", u"PHYS_STACK_OPPSPELL_UNTARGETED", u"PHYS_STACK_OPPSPELL_TARGET_SELF",
          u"PHYS_STACK_OPPSPELL_TARGET_YOU", u"PHYS_STACK_OPPSPELL_TARGET_OWN", u"PHYS_STACK_OPPSPELL_TARGET_YOUR",
          u"PHYS_STACK_OPPABILITY", u"PHYS_STACK_OPPABILITY_TARGET_YOU", u"PHYS_STACK_OPPABILITY_TARGET_YOUR"}},
        {"combat damage",
         {u"STR_OK", u"PHYSDLG_BUTTON_Respond"},
         {u"PHYSDLG_CreaturesDealCombatDamage", u"PHYSDLG_CreaturesDealCombatDamage_CPU"}},
        {"responding", {u"STR_Done"}, {u"PHYS_IA_PROMPT"}},
        {"paying",
         {u"PHYSDLG_BUTTON_DoneTappingLands", u"STR_Cancel"},
         {u"PHYS_PayforSpell_N", u"PHYS_PayforSpell_C", u"PHYS_PayforSpell_CC", u"PHYS_PayforSpell_1C",
          u"PHYS_PayforSpell_1CC", u"PHYS_PayforSpell_NC", u"PHYS_PayforSpell_NCC", u"PHYS_TappedNoLands_N",
          u"PHYS_TappedNoLands_C", u"PHYS_TappedNoLands_CC", u"PHYS_TappedNoLands_1C", u"PHYS_TappedNoLands_1CC",
          u"PHYS_TappedNoLands_NC", u"PHYS_TappedNoLands_NCC", u"PHYS_PayforAbility",
          u"FMT_PHYSDLG_PayforAbility_Draisnel"}},
        {"Dovanric's reminder",
         {u"PHYSDLG_BUTTON_CARDSPECIFIC_DOVANRICREMINDER_Play", u"PHYSDLG_BUTTON_CARDSPECIFIC_DOVANRICREMINDER_Attack"},
         {u"PHYSDLG_CARDSPECIFIC_DOVANRICREMINDER"}},
        {"the intro's box with OK", {u"STR_OK"}, {u"INTRO_Pointer"}},
        {"a menu page", {u"STR_MENU_Back"}, {u"FMT_MENU_OnlineOnly"}},
        // The X prompt: a window with OK in the physical lesson, the message field's OK online.
        {"paying X", {u"STR_OK"}, {u"ONL_PAY_X_COST"}},
        // The online lesson's message field and the advice beside it.
        {"the message field's question",
         {u"STR_OK"},
         {u"ONL_PRE_L", u"ONL_POST_L", u"ONL_PRE_NL", u"ONL_POST_NL", u"ONL_DECL_ATT", u"ONL_DECL_ATT_IA",
          u"ONL_DECL_BLOCK", u"ONL_DECL_BLOCK_IA", u"ONL_DECL_NOBLOCK_IA", u"ONL_EOT_IA_PROMPT", u"ONL_BEGIN_COMBAT_IA",
          u"ONL_OPP_DECL_ATT_IA", u"ONL_OPP_DECL_BLOCK_IA", u"ONL_OPP_DECL_NOBLOCK_IA", u"STACK_RESOLVE_CAST_ABILITY",
          u"STACK_RESOLVE_CPUCAST_ABILITY", u"STACK_PLAYER_IA_PROMPT", u"STACK_OK_TO_CONTINUE", u"ONL_PRE_OK",
          u"ONL_POST_OK", u"ONL_DECL_ATT_OK", u"ONL_DECL_BLOCK_OK", u"ONL_DECL_NOBLOCK_OK", u"ONL_EOT_OK_PROMPT",
          u"ONL_BEGIN_COMBAT_OK", u"ONL_OPP_DECL_ATT_OK", u"ONL_OPP_DECL_BLOCK_OK", u"ONL_OPP_DECL_NOBLOCK_OK",
          u"STACK_PLAYER_OK_PROMPT"}},
        {"the message field's target prompt", {u"STR_Cancel"}, {u"ONL_CHOOSE_TARGET", u"ONL_CHOOSE_SAC_TARGET"}},
        // A click refused while a payment is under way: the field shows the payment's Cancel.
        {"the message field's payment prompt", {u"STR_Cancel"}, {u"ONL_Refuse_Paying", u"ONL_Refuse_Paying_Cast"}},
        {"advice beside the message field's OK",
         {u"STR_OK"},
         {u"ONL_AttackDeclaredInst2", u"ONL_CombatInstants1", u"ONL_CombatInstants2", u"ONL_DeclBlockInst2",
          u"ONL_NoBlockInst2", u"ONL_OPP_NOBLOCK2", u"ONL_EndPrecombatMain3", u"ONL_ENDTURN_SUFX",
          u"ONL_MOVEALONG_SUFX", u"ONL_WaitingForInstants2", u"ONL_EOTInstants2_first", u"ONL_EOTInstants2",
          u"ONL_DefenselessPlayer1", u"ONL_DefenselessPlayer1_nofly", u"ONL_DefenselessPlayer1_nodudes",
          u"Galedton_Stop2_P", u"Greumdre_Stop2_P", u"Zoledmar_Stop2_P"}},
    };
    return kinds;
}

} // namespace test
