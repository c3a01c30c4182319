// Where the lesson boxes open: the learner may move a box and later boxes open where it was left.
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/Intro.h"
#include "gui/Dialog.h"

#include <algorithm>

void GameDisplay::PlaceAdviceWindow(Dialog* box)
{
    if (box == nullptr)
        return;
    box->SetMovedByLearner(false);
    if (!IsIntroFinished()) {
        box->CenterOnScreen();
        return;
    }
    const bool online = s_GameMode > 2;
    RasterRect area;
    if (online)
        GetPlayAreaRect(area);
    else
        GetOpponentPlayArea(area);
    if (m_LastLessonBoxX < 0 || m_LastLessonBoxY < 0) {
        m_LastLessonBoxX = area.right - box->GetWidth() - 5;
        m_LastLessonBoxY = online ? area.top - box->GetHeight() / 2 : area.top;
    }
    // An online box wider than the first one, whose place it takes, moves left by the difference: off the table's
    // frame. A table with no size yet (a window rolled up) places nothing by it.
    int x = m_LastLessonBoxX;
    if (online && area.right > area.left)
        x = std::min(x, area.right - box->GetWidth() - 5);
    box->MoveTo(x, m_LastLessonBoxY, true);
}
