// The full-screen rewarded-video overlay as a state machine: a countdown over the video's
// duration, a close button that becomes available after a short delay, and the one fact
// the reward depends on, whether the video was watched to the end. Owned by AdMediation,
// which advances it with unscaled time (the game clock is usually stopped under a video).
// The interface layer only reads it and forwards the close button: it never advances it.
//
//   Hidden --Begin--> Playing --duration reached--> WatchedToEnd
//   Playing or WatchedToEnd --RequestClose (when CanClose)--> close requested
//   close requested --AdMediation finishes the show--> Hidden
#pragma once

namespace engine {

class RewardedVideoOverlay {
public:
    enum class State { Hidden, Playing, WatchedToEnd };

    // durationSeconds > 0; closeDelaySeconds >= 0: how long before the close button shows.
    void Begin(double durationSeconds, double closeDelaySeconds);
    // Moves the countdown on; returns true in the call that reaches the end.
    bool Advance(double seconds);
    // Accepted only while visible and CanClose(); an early close forfeits the reward.
    bool RequestClose();
    void Hide();

    State GetState() const { return m_State; }
    bool IsVisible() const { return m_State != State::Hidden; }
    bool IsWatchedToEnd() const { return m_State == State::WatchedToEnd; }
    bool IsCloseRequested() const { return m_CloseRequested; }
    bool CanClose() const;
    double Elapsed() const { return m_Elapsed; }          // seconds of video played
    double Duration() const { return m_Duration; }        // seconds
    double Remaining() const;                             // seconds, >= 0
    int CountdownSeconds() const;                         // whole seconds left, rounded up
    float Progress() const;                               // [0, 1]
    double CloseAvailableIn() const;                      // seconds until CanClose, >= 0

private:
    State m_State = State::Hidden;
    double m_Duration = 0.0;
    double m_CloseDelay = 0.0;
    double m_Elapsed = 0.0;
    bool m_CloseRequested = false;
};

}  // namespace engine
