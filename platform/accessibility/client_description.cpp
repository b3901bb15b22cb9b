// SPDX-License-Identifier: MIT
#include "client_description.h"

// Appends a place after the others; once eight are held, further places are silently dropped.
void ClientDescription::AddPlace(const Place& place)
{
    if (m_count < m_places.size())
        m_places[m_count++] = place;
}
