#include "keystamps.h"

namespace {

// Whether stamp lies at or less than the queue window before reference, counted on the
// 32-bit clock, so that a reference just past the wrap still sees a stamp just before it.
bool atOrShortlyBefore(quint64 stamp, quint64 reference)
{
    return quint32(reference - stamp) <= KeyStampMark::QueueWindowMs;
}

} // namespace

bool KeyStampMark::keyEvent(quint64 stamp, qint64 now)
{
    if (m_mark) {
        if (atOrShortlyBefore(stamp, *m_mark))
            return true;
        // Past the mark, or from a clock that started again: keys from here on are new.
        m_mark.reset();
    }
    note(stamp, now);
    return false;
}

void KeyStampMark::inputEvent(quint64 stamp, qint64 now)
{
    note(stamp, now);
}

void KeyStampMark::flush(qint64 now)
{
    if (m_seen)
        m_mark = m_lastStamp + quint64(now - m_lastSeenAt);
}

void KeyStampMark::note(quint64 stamp, qint64 now)
{
    // Events may arrive a little out of order (a key and a mouse move), and one key
    // comes as several events with the same stamp: the latest stamp stays with the time
    // it first arrived. A stamp far behind is a clock that started again and becomes the
    // latest one.
    if (m_seen && atOrShortlyBefore(stamp, m_lastStamp))
        return;
    m_lastStamp = stamp;
    m_lastSeenAt = now;
    m_seen = true;
}
