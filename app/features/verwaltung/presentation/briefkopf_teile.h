#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/knopf.h"
#include "features/verwaltung/models/briefkopf.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// The pieces that the letterhead list and the letterhead form share.
namespace quorvel {

// The open panel the form asks for a logo or a sheet: label and extensions, the chosen path or
// none when cancelled.
using BriefkopfDateiWahl = std::function<QCoro::Task<std::optional<QString>>(QString, QStringList)>;

// An outlined button that downloads a letterhead's sample document and opens it as
// "Musterbeleg.pdf" with the system; disabled while it works.
class MusterKnopf : public Knopf
{
    Q_OBJECT
public:
    MusterKnopf(qint64 id, const QString &text, bool klein = false, QWidget *parent = nullptr,
                ProviderContainer &container = ProviderContainer::aktuell());

    bool arbeitet() const { return m_arbeitet; }

private:
    QCoro::Task<> oeffne();

    ProviderContainer &m_container;
    qint64 m_id;
    bool m_arbeitet = false;
    TaskScope m_scope{QStringLiteral("Musterbeleg nicht geöffnet")};
};

// What a letterhead's documents print on, judged by its sheet 1: "druckt selbst" while its own
// letter paper is switched off, the preview of a converted sheet, its conversion state, or
// "kein Bogen" / "keine Vorschau". Its key tells the case ("bogen-zelle-vorschau", …).
class BogenZelle : public QWidget
{
    Q_OBJECT
public:
    explicit BogenZelle(const Briefkopf &briefkopf, QWidget *parent = nullptr,
                        ProviderContainer &container = ProviderContainer::aktuell());
};

namespace briefkopf_teile {

// The last part of a chosen file's path, split at "/" or "\".
QString dateiname(const QString &pfad);

} // namespace briefkopf_teile

} // namespace quorvel
