#pragma once

#include "game/fieldnarrator.h"
#include "game/gamehost.h"
#include "game/quaxelgame.h"
#include "highscoretable.h"
#include "services/sound.h"
#include "update/updatesettings.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>

class TFrameShape;
class TTextLabel;
class TPaintBox;
class TPicture;
class TGlyphButton;
class TSpeaker;
class TFlatTextButton;
class TitleScroller;
class PressedKeys;
class WindowDrag;

// The main window: the borderless 377 x 461 window around the game. It builds the
// controls, paints the field and the preview, forwards keys and clicks to the game and
// implements the game's window interface. It decides nothing about the game itself.
//
// Its methods lie in one file per job: quaxelform.cpp builds the window and its
// controls; quaxelformpaint.cpp paints, quaxelforminput.cpp takes the window's events,
// keys and drag, quaxelformclicks.cpp the clicks; quaxelformtitle.cpp runs the title
// timer, quaxelformclose.cpp the closing, quaxelformscores.cpp the high-score list;
// quaxelformhost.cpp answers the game.
//
// Closing. The game loop, a pause and the modal dialogs run nested inside the
// window's own event handlers; a close that arrives while the game loop runs only
// stops the game and is carried out once the loop has unwound.
class TQuaxelForm : public QWidget, private GameHost
{
    Q_OBJECT

public:
    explicit TQuaxelForm(QWidget *parent = nullptr);
    ~TQuaxelForm() override;
    Q_DISABLE_COPY(TQuaxelForm)

    QuaxelGame &game() { return m_game; }
    const HighScoreList &highScores() const { return m_highScoreTable.list(); }
    // The file the list is kept in; tests point it elsewhere before LoadHighScore().
    void setHighScoreFile(const HighScoreFile &file) { m_highScoreTable.setFile(file); }

    // Named controls, for the program's own tests.
    QWidget *control(const QString &name) const;
    QString caption(const QString &name) const;

    void LoadHighScore();
    void SpielAus() override;
    void EndeClick();
    void bt_minimizeClick();
    void bt_downloadClick();
    // Where the internet update looks and what it trusts; tests point it elsewhere.
    void setUpdateSettings(const UpdateSettings &settings) { m_updateSettings = settings; }
    void btn_helpClick();
    void bt_mailClick();
    void i_logoClick();
    void lb_kopfClick();
    void t_kopfTimer();
    QString ScrollTitle() const;
    QString CaptionText() const { return m_captionText; }

    // Paints the field or the preview into a painter of the given size.
    void GameGridPaint(QPainter &painter, const QSize &size);
    void PreviewGridPaint(QPainter &painter, const QSize &size);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void setUpAccessibility();
    void updateAccessibleState();
    // Tells a screen reader what changed in the game since the last time, if anything;
    // placeAsked: the player moved or turned the piece. Nothing while none listens.
    void narrate(bool placeAsked = false);
    // The heights key: the stack's heights, to a screen reader only.
    bool sayHeights();
    void Shape_HGMouseDown(Qt::MouseButton button, const QPoint &globalPos);
    QString ProgramInformationText();

    // GameHost
    QRect fieldGeometry() const override;
    QRect previewGeometry() const override;
    void setText(GameText which, const QString &text) override;
    void setGameOverVisible(bool visible) override;
    void setPreviewVisible(bool visible) override;
    bool isPreviewVisible() const override;
    void invalidateField() override;
    void invalidateRect(const QRect &area) override;
    void paintNow() override;
    void setBackgroundPicture(const QString &name) override;
    void postRunGame() override;
    void processPendingMessages() override;
    void processMessagesWhile(const std::function<bool()> &condition) override;
    void waitMs(quint32 ms) override;
    quint32 tickCount() const override;
    quint32 clockSeed() const override;
    QDate today() const override;
    bool soundDeviceAvailable() override;
    bool soundNotMuted() override;
    void playTone(int frequency, int durationMs, int volume) override;
    void HelpMessage(const QString &text) override;
    void InfoMessage(const QString &text) override;
    void FlushKeyboardMessages() override;
    void FitMainWindowToMonitor() override;
    QString SystemSummary() override;
    void clickEnde() override;

    QuaxelGame m_game { *this };
    SoundMonitor m_sound;
    HighScoreTable m_highScoreTable;
    UpdateSettings m_updateSettings;
    FieldNarrator m_narrator;

    QWidget *m_client = nullptr; // the 375 x 459 client area inside the 1-pixel border
    TFrameShape *Shape_HG = nullptr;
    TFrameShape *Shape_right = nullptr;
    TTextLabel *LabScore = nullptr;
    TTextLabel *LabLine = nullptr;
    TTextLabel *lablevel = nullptr;
    TTextLabel *labEnd = nullptr;
    TTextLabel *lb_kopf = nullptr;
    TTextLabel *lb_punkte = nullptr;
    TTextLabel *lb_bester = nullptr;
    TPaintBox *GameGrid = nullptr;
    TPaintBox *PreviewGrid = nullptr;
    TFlatTextButton *btn_neu = nullptr;
    TFlatTextButton *btn_gerausch = nullptr;
    TFlatTextButton *btn_pause = nullptr;
    TPicture *i_logo = nullptr;
    TGlyphButton *bt_ende = nullptr;
    TGlyphButton *bt_minimize = nullptr;
    TGlyphButton *bt_mail = nullptr;
    TGlyphButton *bt_download = nullptr;
    TGlyphButton *btn_help = nullptr;
    std::array<TPicture *, 4> m_arrows {};
    WindowDrag *m_drag = nullptr;
    PressedKeys *m_keys = nullptr;
    TitleScroller *t_kopf = nullptr;
    TSpeaker *m_voice = nullptr;

    QString m_backgroundName; // the level's picture, by its resource name
    QPixmap m_background; // that picture, scaled to the field
    QElapsedTimer m_clock;
    QString m_captionText;
    bool m_fadedIn = false;
    bool m_coverWatched = false;
    bool m_closePending = false;
    bool m_closing = false;
    bool m_fittedToMonitor = false; // Ctrl+Alt+M has scaled and maximised the window
};
