// SPDX-License-Identifier: MIT
// What a screen reader is told of a client area besides its texts: what each place that
// holds a text is, the words for the picture, and its keys. Plain C++, no Qt.
#pragma once

#include "picture_words.h"

#include <array>
#include <cstddef>
#include <span>

class ClientDescription {
public:
    static constexpr std::size_t kMaxPlaces = 8;

    // A place where texts are written: its name, and whether a new text there is spoken
    // without being asked for (a result), or only read when asked (a running count).
    struct Place {
        int x = 0, y = 0;
        const char* name = "";
        bool announced = false;
    };

    void AddPlace(const Place& place);
    std::span<const Place> Places() const { return {m_places.data(), m_count}; }

    // The words for the picture, which outlive this description.
    void SetPictureWords(PictureWords* words) { m_words = words; }
    PictureWords* Words() const { return m_words; }
    // How the picture is used, read by a screen reader's help for the object: its keys.
    void SetHelp(const char* words) { m_help = words; }
    const char* Help() const { return m_help; }

private:
    std::array<Place, kMaxPlaces> m_places{};
    std::size_t m_count = 0;
    const char* m_help = "";
    PictureWords* m_words = nullptr;
};
