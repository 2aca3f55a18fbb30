#!/usr/bin/env bash
# Lists the places in the window, render, print and network code that read or write a public data
# field of a model class (a class declared in gantt/core). A review tool: it reads text, changes
# nothing and always exits 0; it is not part of CI.
#
#   scripts/check-model-fields.sh            file:line: Name [classes that declare Name], then the
#                                            names left out as shared with other types (below)
#   scripts/check-model-fields.sh --all      every place, shared names and fields public by design
#                                            (marked "by design") included
#   scripts/check-model-fields.sh --count    the places per field name, most used first
#   scripts/check-model-fields.sh --fields   the field list only: Class Name
#
# Public by design, and so left out unless --all is given:
# - On... members held as function objects (the chart's and a column's event callbacks): the
#   control's users assign them.
# - TGanttTextSettings' texts and flags: BarTextPositions reaches them through member pointers.
# - The calendar's day and exception records (TCalendarDay, TRecurringInfo, TExceptionListElement,
#   TDayEvaluation): values copied whole.
# - The undo snapshot records (TUndoRedoStackEntry's snapshot parts, the TUndo... records): copied
#   whole into and out of the model.
# - TBarAssignment: a person and a bar, copied whole.
# A name that several classes declare is left out only when each of them has it by design.
#
# How it works and where it errs:
# - The field list comes from a scan of gantt/core/*.h, not a C++ parser. It follows braces and
#   access labels, so it takes a member of a `class` declared after `public:` (a struct's members
#   up to its first label) that holds no parenthesis outside its template arguments and
#   initialiser, each declarator of a comma list. Static members, type aliases, friends,
#   enumerators and members of nested types inside functions are left out; macros that declare
#   members, and declarations that the preprocessor selects, are not seen.
# - Structs are taken as plain value records (geometry, layout records, options copied by value):
#   their members count only when they carry the F prefix, which marks a field meant private.
# - Uses are found by name: `.Name` or `->Name` not followed by `(`, so a line may name a field of
#   another class that a model class also declares; a field reached through a structured binding
#   or a macro is missed.
# - A name that a type outside gantt/core also declares as a public field (TPoint's X, TFont's
#   Color, a render record's Rect) cannot be told apart by name; its uses are counted in one
#   closing line unless --all is given. Qt's and the standard library's types are not scanned. A
#   name that a model struct also uses (TComboBoxSettings' Items) is listed, marked "also of".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=${1:-}

# Prints "Class Name" for the public data fields declared in the headers named. With "core", a
# struct's members count only when F-named; with "structs", only a struct's members count; with
# "all", every public member counts; with "callbacks", only the event callbacks count.
scan_fields() {
    local which=$1
    shift
    perl -e '
    use strict; use warnings;
    my $which = shift @ARGV;
    for my $file (@ARGV) {
        open(my $fh, "<", $file) or next;
        local $/; my $src = <$fh>; close $fh;
        $src =~ s{/\*.*?\*/}{ }gs;                 # block comments
        $src =~ s{//[^\n]*}{}g;                    # line comments
        $src =~ s{"(?:\\.|[^"\\])*"}{""}g;         # strings
        $src =~ s{\x27(?:\\.|[^\x27\\])*\x27}{0}g; # characters
        $src =~ s{^\s*#[^\n]*}{}mg;                # preprocessor lines
        my @scopes;    # {kind => class|struct|other, name, depth, public}
        my $depth = 0;
        my $stmt = "";
        for my $ch (split //, $src) {
            my $top = @scopes ? $scopes[-1] : undef;
            my $inBody = $top && $top->{depth} == $depth && $top->{kind} ne "other";
            if ($ch eq "{") {
                if ($stmt =~ /\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)(?:\s+final)?\s*(?::[^;{]*)?$/s
                    && $stmt !~ /\benum\b/) {
                    my $name = $1;
                    my $kind = $stmt =~ /\bclass\s+(?:\[\[[^\]]*\]\]\s*)?\Q$name\E\b/ ? "class" : "struct";
                    push @scopes, { kind => $kind, name => $name, depth => $depth + 1, public => $kind eq "struct" };
                    $stmt = "";
                } elsif ($inBody && $stmt =~ /[\w=]\s*$/ && $stmt !~ /[()]/
                         && $stmt !~ /\b(?:enum|union|namespace)\b/) {
                    # A braced initialiser of a data member: the statement goes on after it.
                    $stmt .= " {}";
                    push @scopes, { kind => "other", depth => $depth + 1, init => 1 };
                } else {
                    push @scopes, { kind => "other", depth => $depth + 1 };
                    $stmt = "";
                }
                $depth++;
                next;
            }
            if ($ch eq "}") {
                my $closing = (@scopes && $scopes[-1]{depth} == $depth) ? pop @scopes : undef;
                $depth-- if $depth > 0;
                $stmt = "" unless $closing && $closing->{init};
                next;
            }
            next if $top && $top->{init};               # inside a braced initialiser
            $stmt .= $ch;
            unless ($inBody) { $stmt = "" if $ch eq ";"; next; }
            if ($stmt =~ /(?:^|[^:])\b(public|private|protected)\s*:$/s) {
                $top->{public} = $1 eq "public";
                $stmt = "";
                next;
            }
            next unless $ch eq ";";
            my $decl = $stmt; $stmt = "";
            $decl =~ s/;$//; $decl =~ s/^\s+|\s+$//g;
            $decl =~ s/\s+/ /g;
            next unless $top->{public} && length $decl;
            next if $decl =~ /\boperator\b/;
            next if $decl =~ /^(?:using|typedef|friend|static|enum|template|class|struct|union)\b/;
            1 while $decl =~ s/<[^<>]*>//g;             # template arguments
            # The declarators, split at the commas outside brackets, each without its
            # initialiser, array bounds and bit field width.
            my @parts = ("");
            my $nest = 0;
            for my $c (split //, $decl) {
                $nest++ if $c =~ /[([{]/;
                $nest-- if $c =~ /[)\]}]/;
                if ($c eq "," && $nest == 0) { push @parts, ""; next; }
                $parts[-1] .= $c;
            }
            for (@parts) {
                s/\s*(?:=|\{\}).*$//s;
                s/\[[^\]]*\]//g;
                s/\s*:\s*\d+\s*$//;
            }
            next if $parts[0] =~ /[()]/;                # a function, or an operator
            next unless $parts[0] =~ /^(.*?\S)\s*([*&]*)\s*\b([A-Za-z_]\w*)\s*$/s;
            my $type = $1;
            for my $i (0 .. $#parts) {
                next unless $parts[$i] =~ /([A-Za-z_]\w*)\s*$/;
                my $name = $1;
                next if $i == 0 && $parts[$i] !~ /\S\s+[*&]*\s*\Q$name\E\s*$/ && $parts[$i] !~ /[*&]\s*\Q$name\E\s*$/;
                next if $i > 0 && $parts[$i] !~ /^\s*[*&]*\s*\Q$name\E\s*$/;
                next if $which eq "core" && $top->{kind} eq "struct" && $name !~ /^F[A-Z]/;
                next if $which eq "structs" && $top->{kind} ne "struct";
                # An event callback: an On... member held as a function object.
                next if $which eq "callbacks" && !($name =~ /^On[A-Z]/ && $type =~ /\bstd::function$|Event$/);
                print "$top->{name} $name\n";
            }
        }
    }
' -- "$which" "$@" | sort -u
}

fields=$(scan_fields core gantt/core/*.h)
# Plain value records of the model whose members share a name with a model field.
records=$(scan_fields structs gantt/core/*.h)
# The fields public by design (see the top): the callbacks, and the value records by name.
designed=$( {
    scan_fields callbacks gantt/core/*.h
    scan_fields all gantt/core/*.h |
        grep -E '^(TGanttTextSettings Text|(TCalendarDay|TRecurringInfo|TExceptionListElement|TDayEvaluation|TUndo[A-Za-z]*|TBarAssignment) )' ||
        true
} | sort -u)
# Names that types outside the model also use for their fields (TPoint's X, a layout record's
# Rect): a use of those cannot be told from a model field's by name, so they are listed apart.
shared=$(scan_fields all $(find platform gantt/render gantt/print gantt/network app widgets -name '*.h' | sort) |
             awk '{print $2}' | sort -u)

if [[ $mode == --fields ]]; then
    printf '%s\n' "$fields"
    exit 0
fi

# One pattern over all the names; the class list of each name rides along for the report.
names=$(printf '%s\n' "$fields" | awk '{print $2}' | sort -u | paste -sd'|')
[[ -n $names ]] || exit 0
hits=$(grep -rnP --include='*.cpp' --include='*.h' "(?:\.|->)\s*(?:$names)\b(?!\s*\()" \
           app widgets gantt/render gantt/print gantt/network 2>/dev/null || true)

printf '%s\n' "$hits" | perl -e '
    use strict; use warnings;
    my ($mode, $fields, $shared, $records, $designed) = @ARGV;
    my (%owners, %shared, %records, %designedField, %designed);
    for (split /\n/, $fields) { my ($c, $n) = split; push @{$owners{$n}}, $c; }
    for (split /\n/, $records) { my ($c, $n) = split; push @{$records{$n}}, $c if $owners{$n}; }
    $shared{$_} = 1 for split /\n/, $shared;
    $designedField{$_} = 1 for split /\n/, $designed;
    # A name is left out as public by design only when every class declaring it has it so.
    for my $n (keys %owners) { $designed{$n} = !grep { !$designedField{"$_ $n"} } @{$owners{$n}}; }
    my $names = join "|", sort { length $b <=> length $a } keys %owners;
    my (%count, @apart);
    while (my $line = <STDIN>) {
        chomp $line;
        next unless $line =~ /^([^:]+):(\d+):(.*)$/;
        my ($file, $no, $text) = ($1, $2, $3);
        (my $code = $text) =~ s{//.*$}{};
        $code =~ s{"(?:\\.|[^"\\])*"}{""}g;
        my %seen;
        while ($code =~ /(?:\.|->)\s*($names)\b(?!\s*\()/g) {
            my $name = $1;
            next if $seen{$name}++;
            $count{$name}++;
            my $also = $records{$name} ? "; also of " . join(", ", sort @{$records{$name}}) : "";
            my $why = $designed{$name} ? "; by design" : "";
            my $row = "$file:$no: $name [" . join(", ", sort @{$owners{$name}}) . "$also$why]\n";
            if ($mode eq "--all") { print $row; }
            elsif ($designed{$name}) { }
            elsif (!$shared{$name}) { print $row if $mode eq ""; }
            else { push @apart, $name; }
        }
    }
    if ($mode eq "--count") {
        for my $name (sort { $count{$b} <=> $count{$a} || $a cmp $b } keys %count) {
            printf "%5d %s [%s]%s%s\n", $count{$name}, $name, join(", ", sort @{$owners{$name}}),
                $shared{$name} ? " (name shared)" : "", $designed{$name} ? " (by design)" : "";
        }
    } elsif ($mode eq "" && @apart) {
        my %n; $n{$_}++ for @apart;
        print "not listed, names that other types use for their fields too (--all lists them): ",
            join(", ", map { "$_ ($n{$_})" } sort { $n{$b} <=> $n{$a} || $a cmp $b } keys %n), "\n";
    }
' -- "$mode" "$fields" "$shared" "$records" "$designed"
