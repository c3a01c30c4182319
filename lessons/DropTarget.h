// The card a dragged card was let go over.
#pragma once

class CardActor;

// The card on the table under the dragged card's centre, the one drawn in front where several lie there; never the
// dragged card itself nor a card that rides on it (its attachments).
CardActor* GetDropTargetCard(const CardActor* dragged);
