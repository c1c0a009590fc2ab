#include "gui/shell/SplashAnimation.h"

SplashAnimation::SplashAnimation(int pageWidth, int horizontalScale, int verticalScale)
    : m_h(horizontalScale)
    , m_step(-5 * verticalScale)
    , m_upper(70 * verticalScale)
    , m_lower(270 * verticalScale)
    , m_left((pageWidth / 2) * horizontalScale)
{
}

SplashAnimation::Effect SplashAnimation::tick()
{
    if (m_entered)
        return Effect::StopAndClearStatus;

    if (m_sweeping) {
        m_top -= m_step;
        if (m_top == m_upper || m_top == m_lower) {
            m_step = -m_step;
            if (m_bounces == 2) {
                m_sweeping = false;
                m_shrinking = true;
            }
            ++m_bounces;
        }
        return Effect::None;
    }

    if (m_shrinking) {
        if (m_width > m_h) {
            m_left += 10 * m_h;
            m_width -= 20 * m_h;
            return Effect::None;
        }
        m_shrinking = false;
        return Effect::NormalPointerAndSlowDown;
    }

    if (m_growing) {
        if (m_width < 650 * m_h) {
            m_left -= 10 * m_h;
            m_width += 20 * m_h;
        } else {
            m_growing = false;
            m_sweeping = true;
        }
        return Effect::None;
    }

    return Effect::ToggleEntrar;
}
