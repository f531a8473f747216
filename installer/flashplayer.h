/*
 * Holds the start-up settings of a Flash movie and turns the movie's script calls into Qt signals.
 * Settings made through the properties or plain setters wait in member fields until start() writes
 * them out as embed parameters, so they must be set before start() or be followed by another one.
 * In the other direction, static script functions receive the page's calls, find the player they
 * were made on, and hand progress, state and commands to the script_ signals.
 */
#pragma once

#include "npluginwidget.h"

namespace Tavlon {

// The plug-in widget for the Flash player's browser plug-in: its properties
// become the embed parameters the player reads when it starts, and a movie's
// progress, state changes and commands, called as script functions on the
// page's window, come out as signals.
class FlashPlayer : public NPluginWidget
{
    Q_OBJECT
    Q_PROPERTY(BoolValue autoStart READ autoStart WRITE setAutoStart)
    Q_PROPERTY(BoolValue showMenu READ showMenu WRITE setShowMenu)
    Q_PROPERTY(BoolValue loop READ loop WRITE setLoop)
    Q_PROPERTY(FlashQuality quality READ quality WRITE setQuality)
    Q_PROPERTY(bool transparentMode READ isTransparentMode WRITE setTransparentMode)
    Q_PROPERTY(bool opaqueMode READ isOpaqueMode WRITE setOpaqueMode)
    Q_PROPERTY(FlashScale scale READ scale WRITE setScale)
    Q_PROPERTY(FlashAlign align READ align WRITE setAlign)
    Q_PROPERTY(FlashSAlign salign READ salign WRITE setSAlign)
    Q_PROPERTY(QString backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(BoolValue allowFullScreen READ allowFullScreen WRITE setAllowFullScreen)

public:
    // Q_ENUM publishes these spellings as meta-object keys, so renaming a member also changes the
    // name under which string-based property code finds it.
    enum FlashQuality { fqNone = 0, fqLow = 1, fqHigh = 2, fqAutolow = 3, fgMedium = 4, fqAutohigh = 5, fqBest = 6 };
    Q_ENUM(FlashQuality)
    enum FlashScale { fsNone = 0, fsShowAll = 1, fsNoBorder = 2, fsExactfit = 3 };
    Q_ENUM(FlashScale)
    enum FlashAlign { faNone = 0, faLeft = 1, faTop = 2, faRight = 3, faBottom = 4 };
    Q_ENUM(FlashAlign)
    enum FlashSAlign {
        // Values 1 to 4 name the same edges in the same order as FlashAlign; 5 to 8 add the
        // corners, which FlashAlign has no values for.
        fslNone = 0,
        fslLelf = 1,
        fslTop = 2,
        fslRight = 3,
        fslBottom = 4,
        fslTopLeft = 5,
        fslTopRight = 6,
        fslBottmLeft = 7,
        fslBottmRight = 8
    };
    Q_ENUM(FlashSAlign)
    enum FlashScriptAccess { fsaNone = 0, fsaAlways = 1, fsaSameDomain = 2, fsaNever = 3 };
    Q_ENUM(FlashScriptAccess)

    explicit FlashPlayer(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Stops the player while it is still whole: a movie may call the script
    // functions while it ends.
    ~FlashPlayer() override;

    // The setters only store; a change takes effect at the next start.
    BoolValue autoStart() const { return m_autoStart; }
    void setAutoStart(BoolValue value) { m_autoStart = value; }
    BoolValue showMenu() const { return m_showMenu; }
    void setShowMenu(BoolValue value) { m_showMenu = value; }
    BoolValue loop() const { return m_loop; }
    void setLoop(BoolValue value) { m_loop = value; }
    FlashQuality quality() const { return m_quality; }
    void setQuality(FlashQuality quality) { m_quality = quality; }
    // The transparent and opaque modes are two independent flags: setting one does not clear the
    // other, so a caller switching modes has to reset the old one itself.
    bool isTransparentMode() const { return m_transparentMode; }
    void setTransparentMode(bool transparent) { m_transparentMode = transparent; }
    bool isOpaqueMode() const { return m_opaqueMode; }
    void setOpaqueMode(bool opaque) { m_opaqueMode = opaque; }
    FlashScale scale() const { return m_scale; }
    void setScale(FlashScale scale) { m_scale = scale; }
    FlashAlign align() const { return m_align; }
    void setAlign(FlashAlign align) { m_align = align; }
    FlashSAlign salign() const { return m_salign; }
    void setSAlign(FlashSAlign salign) { m_salign = salign; }
    // Kept as the text given; the setter neither parses nor checks it.
    QString backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QString &color) { m_backgroundColor = color; }
    BoolValue allowFullScreen() const { return m_allowFullScreen; }
    void setAllowFullScreen(BoolValue value) { m_allowFullScreen = value; }
    // This setting and the two after it have no Q_PROPERTY, so they can be reached from C++ but
    // not by property name.
    QString base() const { return m_base; }
    void setBase(const QString &base) { m_base = base; }
    FlashScriptAccess allowScriptAccess() const { return m_allowScriptAccess; }
    void setAllowScriptAccess(FlashScriptAccess access) { m_allowScriptAccess = access; }
    // The movie's variables, passed percent-encoded in key order.
    QMap<QString, QString> flashVars() const { return m_flashVars; }
    // Replaces the whole map. To add one variable, take the copy from flashVars(), insert into it
    // and set it again; changing the copy alone leaves the player as it was.
    void setFlashVars(const QMap<QString, QString> &variables) { m_flashVars = variables; }

    // Writes the embed parameters and starts; a running player restarts.
    void start(const QString &fileName) override;

Q_SIGNALS:
    void script_OnProgress(int percent);
    void script_OnReadyStateChange(int state);
    // The arguments stay tied to the script engine that made them, so a receiver should read what
    // it needs in its slot instead of keeping the value beyond the engine's life.
    void script_FSCommand(const QString &command, const QScriptValue &args);

protected:
    QString mimeType() const override;
    QString pluginFileName() const override;
    QString bannerFileName() const override;
    QString notInitializedText() const override;

private:
    // QtScript calls plain functions without an object, which is why the handlers below are static
    // and need the call's context to get from the script side back to a player.
    static FlashPlayer *calledOn(QScriptContext *context);
    static QScriptValue onProgress(QScriptContext *context, QScriptEngine *engine);
    static QScriptValue onReadyStateChange(QScriptContext *context, QScriptEngine *engine);
    static QScriptValue doFSCommand(QScriptContext *context, QScriptEngine *engine);
    void writeParameters();

    // These initial values are what a new player starts with: the zero member of each enum,
    // defaultValue for the four BoolValue settings, and empty texts.
    FlashQuality m_quality = fqNone;
    BoolValue m_autoStart = defaultValue;
    BoolValue m_showMenu = defaultValue;
    BoolValue m_loop = defaultValue;
    bool m_transparentMode = false;
    bool m_opaqueMode = false;
    BoolValue m_allowFullScreen = defaultValue;
    QMap<QString, QString> m_flashVars;
    FlashScale m_scale = fsNone;
    FlashAlign m_align = faNone;
    FlashSAlign m_salign = fslNone;
    QString m_backgroundColor;
    QString m_base;
    FlashScriptAccess m_allowScriptAccess = fsaNone;
};

} // namespace Tavlon
