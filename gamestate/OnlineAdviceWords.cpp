/*
 * Defines the online advisor's globals, and one call that puts each back to zero or false.
 */
#include "gamestate/OnlineAdviceWords.h"

int g_OnlineAdviceNumber = 0;
bool s_bAdvisorOn = false;
bool s_bCloseBlock = false;
bool s_bAttackExplained = false;
int g_ManaColoursToChoose = 0;

void ResetOnlineAdviceWords()
{
    g_OnlineAdviceNumber = 0;
    s_bAdvisorOn = false;
    s_bCloseBlock = false;
    s_bAttackExplained = false;
    g_ManaColoursToChoose = 0;
}
