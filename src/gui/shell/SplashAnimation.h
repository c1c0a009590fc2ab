#pragma once

// The splash laser's state, kept apart from the widgets so each tick can be
// checked on its own.
class SplashAnimation
{
public:
    enum class Effect {
        None,
        StopAndClearStatus, // after entering: the status box's five seconds are up
        NormalPointerAndSlowDown, // shrinking ended: pointer back, blink every 500 ms
        ToggleEntrar,
    };

    // The window has a fixed size, so the animation is laid out for scale 1
    // on every screen; larger screens would push the laser off the page and
    // make the sweep miss its bounds forever.
    explicit SplashAnimation(int pageWidth, int horizontalScale = 1, int verticalScale = 1);

    Effect tick();
    void enter() { m_entered = true; }

    bool growing() const { return m_growing; }
    bool sweeping() const { return m_sweeping; }
    bool shrinking() const { return m_shrinking; }
    bool entered() const { return m_entered; }
    int laserLeft() const { return m_left; }
    int laserWidth() const { return m_width; }
    int laserTop() const { return m_top; }

    static constexpr int kLaserTop = 70;
    static constexpr int kLaserHeight = 2;

private:
    int m_h;
    bool m_growing = true;
    bool m_sweeping = false;
    bool m_shrinking = false;
    bool m_entered = false;
    int m_step;
    int m_bounces = 1;
    int m_upper;
    int m_lower;
    int m_left;
    int m_width = 0;
    int m_top = kLaserTop;
};
