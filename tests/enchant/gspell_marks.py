#!/usr/bin/python3
"""A GTK text view with gspell's inline checking, as gedit and GNOME Text
Editor check: the text of the file in the buffer, the language given, and
the words gspell underlines written one a line, in the buffer's order.

usage: gspell_marks.py LANGUAGE FILE"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gspell", "1")
from gi.repository import GLib, Gspell, Gtk, Pango  # noqa: E402


def main():
    tag_name, path = sys.argv[1], sys.argv[2]
    language = Gspell.Language.lookup(tag_name)
    if language is None:
        print("no language %s" % tag_name, file=sys.stderr)
        return 2
    with open(path, encoding="utf-8") as f:
        text = f.read()
    window = Gtk.Window()
    view = Gtk.TextView()
    window.add(view)
    buffer = view.get_buffer()
    buffer.set_text(text)
    checker = Gspell.Checker.new(language)
    Gspell.TextBuffer.get_from_gtk_text_buffer(buffer).set_spell_checker(checker)
    Gspell.TextView.get_from_gtk_text_view(view).set_inline_spell_checking(True)
    window.show_all()
    # The inline checker marks on idle: the main loop runs until it has
    # nothing left to do (or for five seconds at most).
    deadline = GLib.get_monotonic_time() + 5_000_000
    quiet = 0
    while quiet < 20 and GLib.get_monotonic_time() < deadline:
        if Gtk.events_pending():
            Gtk.main_iteration_do(False)
            quiet = 0
        else:
            GLib.usleep(5000)
            quiet += 1
    marked = []
    for tag in tags(buffer):
        it = buffer.get_start_iter()
        if not it.has_tag(tag):
            it.forward_to_tag_toggle(tag)
        while it.has_tag(tag):  # at the start of a marked run
            end = it.copy()
            end.forward_to_tag_toggle(tag)
            marked.append((it.get_offset(), buffer.get_text(it, end, False)))
            it = end
            if not it.forward_to_tag_toggle(tag):
                break
    for _, word in sorted(marked):
        print(word)
    return 0


def tags(buffer):
    """The tag gspell underlines misspelt words with (a coloured underline;
    the buffer has no other tags)."""
    found = []
    buffer.get_tag_table().foreach(
        lambda tag: found.append(tag)
        if tag.props.underline != Pango.Underline.NONE and tag.props.underline_rgba_set else None)
    return found


if __name__ == "__main__":
    sys.exit(main())
