/*
 * Keeps the elapsed seconds of one video, clamped to its duration, and derives the countdown, the
 * progress and the close button from them. Begin resets everything and Advance moves it on.
 * RequestClose only sets a flag, and the overlay stays visible until Hide.
 */
#include "engine/services/RewardedVideoOverlay.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

void RewardedVideoOverlay::Begin(double durationSeconds, double closeDelaySeconds) {
    assert(durationSeconds > 0.0);
    m_State = State::Playing;
    m_Duration = std::max(durationSeconds, 1e-3);
    m_CloseDelay = std::max(closeDelaySeconds, 0.0);
    m_Elapsed = 0.0;
    m_CloseRequested = false;
}

bool RewardedVideoOverlay::Advance(double seconds) {
    // An accepted close freezes the countdown, so a video closed early cannot reach WatchedToEnd
    // afterwards.
    if (m_State != State::Playing || m_CloseRequested || seconds <= 0.0) return false;
    m_Elapsed = std::min(m_Elapsed + seconds, m_Duration);
    if (m_Elapsed + 1e-9 < m_Duration) return false;
    m_Elapsed = m_Duration;
    m_State = State::WatchedToEnd;
    return true;
}

bool RewardedVideoOverlay::RequestClose() {
    if (!IsVisible() || !CanClose()) return false;
    m_CloseRequested = true;
    return true;
}

void RewardedVideoOverlay::Hide() {
    m_State = State::Hidden;
    m_CloseRequested = false;
}

bool RewardedVideoOverlay::CanClose() const {
    // A finished video can be closed even when the close delay is longer than the video.
    if (m_State == State::WatchedToEnd) return true;
    return m_State == State::Playing && m_Elapsed + 1e-9 >= m_CloseDelay;
}

double RewardedVideoOverlay::Remaining() const { return IsVisible() ? std::max(m_Duration - m_Elapsed, 0.0) : 0.0; }

// With 2.1 s left this shows 3; the tolerance keeps 3.0000000001 from showing 4.
int RewardedVideoOverlay::CountdownSeconds() const { return int(std::ceil(Remaining() - 1e-9)); }

float RewardedVideoOverlay::Progress() const {
    if (!IsVisible() || m_Duration <= 0.0) return 0.0f;
    return float(std::clamp(m_Elapsed / m_Duration, 0.0, 1.0));
}

double RewardedVideoOverlay::CloseAvailableIn() const {
    if (!IsVisible() || CanClose()) return 0.0;
    return std::max(m_CloseDelay - m_Elapsed, 0.0);
}

}  // namespace engine
