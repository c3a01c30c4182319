#include "gui/SpriteList.h"

#include "gui/Sprite.h"

#include <algorithm>
#include <memory>

namespace {

// Sprites held by statics of other files go at exit, in no fixed order, each taking itself off the list: the
// holder itself never goes, so a sprite that goes after it finds the list, or none, rather than freed memory.
std::unique_ptr<SpriteList>& Holder()
{
    static auto* const s_pHolder = new std::unique_ptr<SpriteList>();
    return *s_pHolder;
}

} // namespace

void SpriteList::Add(Sprite* sprite)
{
    if (sprite == nullptr)
        return;
    sprite->SetListed(true);
    m_Sprites.push_back(sprite);
}

void SpriteList::Remove(Sprite* sprite)
{
    const auto found = std::find(m_Sprites.begin(), m_Sprites.end(), sprite);
    if (found == m_Sprites.end())
        return;
    sprite->SetListed(false);
    m_Sprites.erase(found);
}

void SpriteList::Clear()
{
    m_Sprites.clear();
}

// A sprite's update may add or remove sprites: walk a copy and skip the ones gone meanwhile.
void SpriteList::UpdateAll()
{
    const std::vector<Sprite*> sprites = m_Sprites;
    for (Sprite* const sprite : sprites) {
        if (std::find(m_Sprites.begin(), m_Sprites.end(), sprite) != m_Sprites.end())
            sprite->Update();
    }
}

void SpriteList::DrawAll()
{
    for (Sprite* const sprite : m_Sprites) {
        sprite->Draw();
    }
}

SpriteList* GetSpriteList()
{
    if (!Holder())
        Holder() = std::make_unique<SpriteList>();
    return Holder().get();
}

SpriteList* FindSpriteList()
{
    return Holder().get();
}

void DeleteSpriteList()
{
    Holder().reset();
}
