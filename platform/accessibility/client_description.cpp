// SPDX-License-Identifier: MIT
#include "client_description.h"

#include <cstdio>

void ClientDescription::AddPlace(const Place& place)
{
    if (m_count < m_places.size())
        m_places[m_count++] = place;
}

void ClientDescription::SetPicture(const char* format, int first, int second)
{
    if (format == m_format && first == m_first && second == m_second)
        return;
    m_format = format;
    m_first = first;
    m_second = second;
    ++m_version;
}

std::string ClientDescription::Picture() const
{
    std::array<char, 256> words{};
    std::snprintf(words.data(), words.size(), m_format, m_first, m_second);
    return words.data();
}
