// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

/// A text a notice shows, marked where it is written with
/// QT_TRANSLATE_NOOP("SyncNotice", "…"): the notice translates it only when shown.
using NoticeText = const char*;

/// A problem the sync engine tells the user of: its text and the values of the text's places
/// (%1, %2, …). It is kept untranslated and translated when shown, so that a notice follows the
/// language the app shows then, and a translator sees each sentence whole.
class SyncNotice {
    Q_DECLARE_TR_FUNCTIONS(SyncNotice)

public:
    /// At most three values.
    explicit SyncNotice(NoticeText text, QStringList values = {});

    /// The text in the language shown, with its places filled in order.
    QString shown() const;

    bool operator==(const SyncNotice& other) const;

private:
    NoticeText _text;
    QStringList _values;
};

/// Notices shown as one: the first `most`, a line each, then how many more there are.
QString shownTogether(const QList<SyncNotice>& notices, qsizetype most);

}  // namespace velmora
