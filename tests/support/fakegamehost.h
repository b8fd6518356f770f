#pragma once

#include "game/gamehost.h"
#include "game/quaxelgame.h"

#include <QMap>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

// A window for the game that exists only in memory. Time is virtual: it moves only
// when the game waits (waitMs) or sleeps for messages (processMessagesWhile), and
// scripted events fire when the clock reaches them, as if the user had acted then.
class FakeGameHost : public GameHost
{
public:
    struct Tone
    {
        int frequency, duration, volume;
        bool operator==(const Tone &) const = default;
    };
    struct Pass
    {
        quint32 at; // virtual ms since the start
        int pieceY;
        int level;
    };

    // The tick count starts just below the wrap so that every game crosses it.
    static constexpr quint32 StartTick = 0xFFFFF000u;

    QuaxelGame game { *this };

    // Scripted user actions at a virtual time (ms since the start).
    void at(quint32 ms, std::function<void()> action)
    {
        m_events.push_back({ ms, m_nextOrder++, std::move(action) });
        std::stable_sort(
            m_events.begin(), m_events.end(), [](const Event &a, const Event &b) { return a.time < b.time; });
    }
    quint32 elapsed() const { return m_now; }
    void advance(quint32 ms) { m_now += ms; }

    // --- what the game did ---
    QMap<GameText, QString> texts;
    bool gameOverVisible = false;
    bool previewVisible = false;
    int fieldInvalidations = 0;
    std::vector<QRect> invalidatedRects;
    QStringList backgrounds; // every picture asked for, in order
    std::vector<Tone> tones;
    // Repaint requests, immediate paints and tones in order: "invalidate", "paint", "tone <Hz>".
    QStringList screenAndSound;
    std::vector<Pass> passes; // one entry per LoopWait wait
    QStringList helpTexts, infoTexts;
    int flushes = 0, fitCalls = 0, endeClicks = 0, spielAusCalls = 0;
    int depth = 0, maxDepth = 0;
    bool stuck = false; // the game slept for messages that would never come

    // --- what the window reports ---
    bool deviceAvailable = true;
    bool notMuted = true;
    int deviceQuestions = 0; // each one a round trip to the sound server in the real window
    quint32 seed = 12345;
    QDate date { 2026, 3, 1 };
    QRect field { 48, 48, 203, 404 };
    QRect preview { 266, 202, 73, 67 };
    std::function<void()> onSpielAus;
    std::function<void()> onHelp; // runs while the modal help text is open
    std::function<void()> onEnde;

    QRect fieldGeometry() const override { return field; }
    QRect previewGeometry() const override { return preview; }
    void setText(GameText which, const QString &text) override { texts[which] = text; }
    void setGameOverVisible(bool visible) override { gameOverVisible = visible; }
    void setPreviewVisible(bool visible) override { previewVisible = visible; }
    bool isPreviewVisible() const override { return previewVisible; }
    void invalidateField() override
    {
        ++fieldInvalidations;
        screenAndSound << QStringLiteral("invalidate");
    }
    void invalidateRect(const QRect &area) override
    {
        invalidatedRects.push_back(area);
        screenAndSound << QStringLiteral("invalidate");
    }
    void paintNow() override { screenAndSound << QStringLiteral("paint"); }
    void setBackgroundPicture(const QString &name) override { backgrounds << name; }

    void postRunGame() override { ++m_runsPosted; }

    void processPendingMessages() override
    {
        Nesting n(*this);
        while (m_runsPosted > 0 || dueEvent()) {
            if (m_runsPosted > 0) {
                --m_runsPosted;
                game.RunGameLoop();
            } else {
                fireNext();
            }
        }
    }

    void processMessagesWhile(const std::function<bool()> &condition) override
    {
        Nesting n(*this);
        while (condition()) {
            if (m_runsPosted > 0 || dueEvent()) {
                processPendingMessages();
                continue;
            }
            if (m_events.empty()) {
                stuck = true;
                return;
            }
            m_now = std::max(m_now, m_events.front().time); // sleep until the next event
        }
    }

    void waitMs(quint32 ms) override
    {
        Nesting n(*this);
        if (ms == static_cast<quint32>(LoopWait))
            passes.push_back({ m_now, game.state().PieceY, game.state().Level });
        const quint32 end = m_now + ms;
        while (!m_events.empty() && m_events.front().time <= end) {
            m_now = std::max(m_now, m_events.front().time);
            processPendingMessages();
        }
        m_now = std::max(m_now, end); // a pause inside the wait may have run past its end
    }

    quint32 tickCount() const override { return StartTick + m_now; }
    quint32 clockSeed() const override { return seed; }
    QDate today() const override { return date; }

    bool soundDeviceAvailable() override
    {
        ++deviceQuestions;
        return deviceAvailable;
    }
    bool soundNotMuted() override { return notMuted; }
    void playTone(int frequency, int durationMs, int volume) override
    {
        tones.push_back({ frequency, durationMs, volume });
        screenAndSound << QStringLiteral("tone %1").arg(frequency);
    }

    void HelpMessage(const QString &text) override
    {
        helpTexts << text;
        if (onHelp)
            onHelp();
    }
    void InfoMessage(const QString &text) override { infoTexts << text; }
    void FlushKeyboardMessages() override { ++flushes; }
    void FitMainWindowToMonitor() override { ++fitCalls; }
    QString SystemSummary() override { return QStringLiteral("Quaxel Version 1.0.9.0\r\n"); }
    void clickEnde() override
    {
        ++endeClicks;
        if (onEnde)
            onEnde();
    }
    void SpielAus() override
    {
        ++spielAusCalls;
        if (onSpielAus)
            onSpielAus();
    }

    // Presses a key as the window would hand it to the game.
    quint16 press(quint16 key, int shift = 0)
    {
        game.FormKeyDown(key, shift);
        return key;
    }

private:
    struct Event
    {
        quint32 time;
        int order;
        std::function<void()> action;
    };
    struct Nesting
    {
        explicit Nesting(FakeGameHost &h)
            : host(h)
        {
            host.maxDepth = std::max(host.maxDepth, ++host.depth);
        }
        ~Nesting() { --host.depth; }
        FakeGameHost &host;
    };

    bool dueEvent() const { return !m_events.empty() && m_events.front().time <= m_now; }
    void fireNext()
    {
        Event e = std::move(m_events.front());
        m_events.erase(m_events.begin());
        e.action();
    }

    std::vector<Event> m_events;
    int m_nextOrder = 0;
    int m_runsPosted = 0;
    quint32 m_now = 0;
};
