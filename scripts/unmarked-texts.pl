#!/usr/bin/perl
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the tr() and translate() calls whose text is a name no QT_TR_NOOP or QT_TRANSLATE_NOOP
# marks, and the notices (SyncNotice) made from a plain literal: lupdate extracts only literals,
# and only marked ones, so such a text never reaches a translator.
# Usage: unmarked-texts.pl FILE...
use strict;
use warnings;

my %source;
for my $file (@ARGV) {
    open(my $in, '<', $file) or die "$file: $!";
    local $/;
    $source{$file} = <$in>;
}

# Names declared with a marked text: `name = QT_TR_NOOP(...)`, `name[] = {QT_TR_NOOP(...`.
my %marked;
for my $text (values %source) {
    while ($text =~ /\b(\w+)\s*(?:\[\s*\])?\s*=\s*\{?\s*QT_(?:TR|TRANSLATE)_NOOP/g) {
        $marked{$1} = 1;
    }
}

# A notice's text is marked where the notice is made: `NoticeText name` holds a marked text.
for my $text (values %source) {
    while ($text =~ /\bNoticeText\s+(\w+)/g) {
        $marked{$1} = 1;
    }
}

# A loop over a marked table marks its variable: `for (const char* text : marked)`.
for my $text (values %source) {
    while ($text =~ /for\s*\([^:;)]*\b(\w+)\s*:\s*(\w+)\s*\)/g) {
        $marked{$1} = 1 if $marked{$2};
    }
}

my $unmarked = 0;
for my $file (sort keys %source) {
    my $text = $source{$file};
    my $tables = $text =~ /QT_(?:TR|TRANSLATE)_NOOP/;
    while ($text =~ /(?:(?<![\w.>])tr|QCoreApplication::translate)\(\s*(?:"[^"]*"\s*,\s*)?([A-Za-z_][\w:.>-]*)(\[[^\]]*\])?\s*[,)]/g) {
        my ($name, $index) = ($1, $2);
        next if $name =~ /^(?:QT_|QStringLiteral|QLatin1String)/;
        my $line = 1 + (substr($text, 0, pos($text)) =~ tr/\n//);
        my ($last) = $name =~ /(\w+)$/;
        # A field of a table of marked entries: `choice.label` where the file marks its texts.
        my $field = $name =~ /[.>]/ && $tables;
        next if $marked{$last} || $field;
        print "$file:$line: tr($name) translates a text that is not marked for extraction\n";
        $unmarked = 1;
    }
}
# A notice made from a plain literal would never reach a translator.
for my $file (sort keys %source) {
    my $text = $source{$file};
    while ($text =~ /\bSyncNotice\s*[({]\s*"/g) {
        my $line = 1 + (substr($text, 0, pos($text)) =~ tr/\n//);
        print "$file:$line: a SyncNotice of a text that is not marked for extraction\n";
        $unmarked = 1;
    }
}
exit $unmarked;
