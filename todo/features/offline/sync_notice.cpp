// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sync_notice.h"

#include <cstring>

namespace velmora {

// Keeps a sync problem as an untranslated literal plus its values, and turns one notice or several
// into display text on demand. Only the pointer to the text is stored, so the text has to outlive
// the notice, as a string literal does.
SyncNotice::SyncNotice(NoticeText text, QStringList values)
    : _text(text), _values(std::move(values)) {}

QString SyncNotice::shown() const {
    // All places at once, so that a value holding "%2" is shown as it is.
    const QString text = tr(_text);
    const QStringList& v = _values;
    switch (v.size()) {
        case 0:
            return text;
        case 1:
            return text.arg(v[0]);
        case 2:
            return text.arg(v[0], v[1]);
        default:
            return text.arg(v[0], v[1], v[2]);
    }
}

bool SyncNotice::operator==(const SyncNotice& other) const {
    // The texts are compared by content, because equal literals may have different addresses.
    return std::strcmp(_text, other._text) == 0 && _values == other._values;
}

QString shownTogether(const QList<SyncNotice>& notices, qsizetype most) {
    QStringList lines;
    for (qsizetype i = 0; i < notices.size() && i < most; ++i) {
        lines.append(notices[i].shown());
    }
    // With five notices and `most` at 3, three lines are followed by "…and 2 more."
    if (notices.size() > most) {
        lines.append(SyncNotice(QT_TRANSLATE_NOOP("SyncNotice", "…and %1 more."),
                                {QString::number(notices.size() - most)})
                         .shown());
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace velmora
