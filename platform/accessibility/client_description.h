// SPDX-License-Identifier: MIT
// What a screen reader is told of a client area besides its texts: what each place that
// holds a text is, and in words what the picture shows. Plain C++, no Qt.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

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

    // The picture's words are a format with up to two numbers, put together only when a
    // screen reader asks: describing the picture costs a drawing handler nothing.
    void SetPicture(const char* format, int first = 0, int second = 0);
    // The words for a picture the window has erased.
    void SetBlankPicture(const char* words) { m_blank = words; }
    void PictureErased() { SetPicture(m_blank); }
    std::string Picture() const;
    // The picture told at length (what runs, the board shown in words), put together by
    // `source` only when a screen reader asks; told whether the picture shows a board or
    // has been erased.
    void SetDetails(std::function<std::string(bool boardShown)> source) { m_details = std::move(source); }
    std::string Details() const { return m_details ? m_details(m_format != m_blank) : std::string(); }
    // How the picture is used, read by a screen reader's help for the object: its keys.
    void SetHelp(const char* words) { m_help = words; }
    const char* Help() const { return m_help; }
    // Changes each time the picture is described anew, so a change can be told once.
    unsigned PictureVersion() const { return m_version; }

private:
    std::array<Place, kMaxPlaces> m_places{};
    std::size_t m_count = 0;
    const char* m_blank = "";
    const char* m_help = "";
    const char* m_format = "";
    int m_first = 0, m_second = 0;
    unsigned m_version = 0;
    std::function<std::string(bool)> m_details;
};
