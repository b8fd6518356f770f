#pragma once

#include <QtGlobal>

#include <optional>

// The time-stamp rule behind the keyboard flush, apart from events and clocks.
//
// Queued events cannot be looked at before they are delivered, so a flush only sets a
// mark: the window system's time at the moment of the flush, estimated as the stamp of
// the latest input event seen plus the time that has passed since it was seen. A key
// stamped at or shortly before the mark was produced before the flush and is dropped;
// the first key after the mark ends the flush.
//
// Window-system stamps are milliseconds on a 32-bit clock (X11) that wraps every 49.7
// days of server uptime, and a clock may also start again (a new server, another source
// of events). Stamps are therefore compared modulo 2^32, and only within a window: a
// stamp more than that far behind the mark or the latest stamp cannot belong to a key
// that waited in the queue; it means the clock has started again, and it is kept.
//
// Protocol: keyEvent() for every key event and inputEvent() for every other input event
// that carries a window-system stamp (not 0), each with the time on a monotonic clock
// (milliseconds) when it arrived; flush() with the same clock's time.
class KeyStampMark
{
public:
    // How long a key can have waited in the queue at most; farther back, the clock has
    // started again.
    static constexpr quint32 QueueWindowMs = 60'000;

    // A key event arrives; true when it was queued before the last flush and is to be
    // thrown away.
    bool keyEvent(quint64 stamp, qint64 now);
    // A mouse event arrives: it tells the current window-system time.
    void inputEvent(quint64 stamp, qint64 now);
    // Throws away, from now on, the keys produced up to now.
    void flush(qint64 now);

    std::optional<quint64> mark() const { return m_mark; }

private:
    void note(quint64 stamp, qint64 now);

    bool m_seen = false;
    quint64 m_lastStamp = 0;
    qint64 m_lastSeenAt = 0;
    std::optional<quint64> m_mark;
};
