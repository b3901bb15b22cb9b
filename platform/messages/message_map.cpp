// SPDX-License-Identifier: MIT
// Lookup in the message tables and routing to the handler found.
#include "message_map.h"

#include <algorithm>

// Searches this table first, then each base table in turn, and returns the first match, so a
// derived class's entry for a kind and id hides its base's entry.
const MessageMapEntry* MessageMap::Find(MessageKind kind, UINT id) const
{
    for (const MessageMap* map = this; map != nullptr; map = map->base) {
        const auto found = std::find_if(map->entries.begin(), map->entries.end(),
                                        [&](const MessageMapEntry& e) { return e.kind == kind && e.id == id; });
        if (found != map->entries.end())
            return &*found;
    }
    return nullptr;
}

const MessageMap& CCmdTarget::GetMessageMap() const
{
    // With no entries and no base, Find always returns nullptr here, so Dispatch returns false.
    static const MessageMap empty{nullptr, {}};
    return empty;
}

bool CCmdTarget::Dispatch(MessageKind kind, const MessageArgs& args)
{
    const bool byId = kind == MessageKind::Command || kind == MessageKind::UpdateCommandUI;
    // Only command kinds are looked up by id; every other kind is stored with id 0, so a Timer
    // with args.id 3 still finds the entry with id 0.
    const MessageMapEntry* entry = GetMessageMap().Find(kind, byId ? args.id : 0);
    if (entry == nullptr)
        return false;
    entry->call(*this, args);
    return true;
}
