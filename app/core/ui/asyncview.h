#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/asyncvalue.h"
#include "core/providers/beobachten.h"
#include "core/providers/provider.h"
#include "core/ui/fokushalter.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;

namespace quorvel {

class Knopf;

namespace detail {
// A value that is there but null counts as no value.
template<class T>
bool istNullWert(const T &)
{
    return false;
}
template<class U>
bool istNullWert(const std::optional<U> &wert)
{
    return !wert.has_value();
}
template<class U>
bool istNullWert(const std::shared_ptr<U> &wert)
{
    return !wert;
}
template<class U>
bool istNullWert(U *wert)
{
    return wert == nullptr;
}
inline bool istNullWert(const JsonWert &wert)
{
    return wert.isNull();
}
} // namespace detail

// The part of AsyncView that does not depend on the value's type: it shows the content, the
// error (with "Erneut versuchen") or the spinner.
class AsyncViewBasis : public QWidget
{
    Q_OBJECT
public:
    enum class Zeigt { laden, fehler, daten };

    Zeigt zeigt() const { return m_zeigt; }
    // The content widget of the last value (kept while the view shows a spinner or an error).
    QWidget *inhalt() const { return m_inhalt; }

    // The German text of a failure: the message of an ApiException, else `fehlertext`.
    static QString fehlerText(std::exception_ptr fehler, const QString &fehlertext);

protected:
    AsyncViewBasis(QString fehlertext, std::function<void()> nochmal, bool scrollbar, QWidget *parent);

    // A control that an update hides or disables hands the focus to its neighbour inside the view.
    bool focusNextPrevChild(bool vor) override;

    void zeigeInhalt(QWidget *inhalt);
    void zeigeFehler(std::exception_ptr fehler);
    void zeigeLaden();

private:
    QWidget *baueHinweisSeite(QWidget *kind, bool scrollbar);

    QString m_fehlertext;
    QStackedLayout *m_seiten;
    QWidget *m_inhaltSeite;
    QWidget *m_fehlerSeite;
    QWidget *m_ladeSeite;
    QLabel *m_fehler;
    QWidget *m_inhalt = nullptr;
    Zeigt m_zeigt = Zeigt::laden;
};

// Shows the async state of a provider: a spinner only before the first value; the value (built
// by `daten`) as soon as there is one, also while the provider loads anew and after a reload
// failed; the error only when there is no value. `daten` gets the value and the widget it made
// for the previous value (nullptr the first time): it should update that one in place and return
// it, so that focus, scroll position and typed input survive a reload; a different widget
// returned replaces the previous one. The keyboard focus stays in the view across an update.
//
// Following a provider (`beobachte`), a state that brings the value already shown (a reload
// under way, a failed reload, a tick whose answer equals the last one) changes nothing;
// `setzeWert` always builds, for a page whose own state changed.
template<class T>
class AsyncView : public AsyncViewBasis
{
public:
    using Daten = std::function<QWidget *(const T &wert, QWidget *bisher)>;

    AsyncView(Daten daten, QString fehlertext, std::function<void()> nochmal = {}, bool scrollbar = false,
              QWidget *parent = nullptr)
        : AsyncViewBasis(std::move(fehlertext), std::move(nochmal), scrollbar, parent), m_daten(std::move(daten))
    {
    }

    void setzeWert(const AsyncValue<T> &wert)
    {
        FokusHalter fokus(this);
        m_stand = 0;
        if (wert.hasValue() && !detail::istNullWert(wert.value())) {
            zeigeInhalt(m_daten(wert.value(), inhalt()));
            m_stand = wert.stand();
            return;
        }
        if (wert.hasError()) {
            zeigeFehler(wert.error());
            return;
        }
        zeigeLaden();
    }

    // A state of the followed provider: nothing happens when it carries the value shown.
    void nimmWert(const AsyncValue<T> &wert)
    {
        if (m_stand != 0 && wert.hasValue() && wert.stand() == m_stand && zeigt() == Zeigt::daten)
            return;
        setzeWert(wert);
    }

    // Follows an async provider for as long as the view lives.
    template<class P>
    void beobachte(const P &provider, ProviderContainer &container = ProviderContainer::aktuell())
    {
        quorvel::beobachte(
            this, provider, [this](const AsyncValue<T> &wert) { nimmWert(wert); }, container);
    }

private:
    Daten m_daten;
    quint64 m_stand = 0; // of the value shown; 0: none, or one made outside a container
};

} // namespace quorvel
