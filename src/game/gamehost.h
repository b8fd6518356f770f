#pragma once

#include <QDate>
#include <QRect>
#include <QString>

#include <functional>

// The texts the game writes into the main window: display labels and two captions.
enum class GameText {
    LabScore,
    LabLine,
    lablevel,
    lb_bester,
    lb_punkte,
    btn_pause, // "&Pause" / "&Weiter"
    actGerausch, // "&Geräusche aus" / "&Geräusche an"
};

// Everything the game asks of the window around it. The main window implements it
// with real widgets, the event loop and the platform services; the tests implement
// it with a scripted fake and a virtual clock.
//
// Message processing is re-entrant: while the game calls processPendingMessages(),
// processMessagesWhile() or waitMs(), the host may call back into the game (keys,
// clicks, the posted run request). postRunGame() must come back later, from inside
// one of those three calls, as a call of QuaxelGame::RunGameLoop().
class GameHost
{
public:
    virtual ~GameHost() = default;

    // Position and size of the field (GameGrid) and the preview inside the client area.
    virtual QRect fieldGeometry() const = 0;
    virtual QRect previewGeometry() const = 0;

    virtual void setText(GameText which, const QString &text) = 0;
    virtual void setGameOverVisible(bool visible) = 0; // labEnd
    virtual void setPreviewVisible(bool visible) = 0; // PreviewGrid
    virtual bool isPreviewVisible() const = 0;

    // Repaint requests; rectangles are in client-area coordinates. Nothing is erased.
    virtual void invalidateField() = 0;
    virtual void invalidateRect(const QRect &area) = 0;
    // Paints what is marked for repainting at once and hands it to the screen, instead
    // of when messages are next handled; runs no other handler.
    virtual void paintNow() = 0;

    // Loads the named background picture; on success it replaces the current one and
    // the field is repainted, on failure the field has no background.
    virtual void setBackgroundPicture(const QString &name) = 0;

    // Queues the request to run the game loop (the posted WM_RUNGAME).
    virtual void postRunGame() = 0;
    // Handles every pending message and returns when none is left.
    virtual void processPendingMessages() = 0;
    // Handles messages, sleeping while none arrive, until condition() is false.
    virtual void processMessagesWhile(const std::function<bool()> &condition) = 0;
    // Handles messages for the given time without burning the processor.
    virtual void waitMs(quint32 ms) = 0;
    // Milliseconds, wrapping at 2^32 like the system tick count.
    virtual quint32 tickCount() const = 0;
    // A fresh seed for the piece generator, taken from the clock.
    virtual quint32 clockSeed() const = 0;
    virtual QDate today() const = 0;

    virtual bool soundDeviceAvailable() = 0;
    virtual bool soundNotMuted() = 0;
    virtual void playTone(int frequency, int durationMs, int volume) = 0;

    // Dialogs and window services that the keys reach.
    virtual void HelpMessage(const QString &text) = 0;
    virtual void InfoMessage(const QString &text) = 0;
    virtual void FlushKeyboardMessages() = 0;
    virtual void FitMainWindowToMonitor() = 0;
    virtual QString SystemSummary() = 0;
    // Acts as a click on the exit button (asks before ending the program).
    virtual void clickEnde() = 0;

    // The high-score step at game over: offers the entry in the list.
    virtual void SpielAus() = 0;
};
