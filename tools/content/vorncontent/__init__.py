"""Helpers that the package generators share: drawing, atlas packing, fonts, sounds, music, checks."""

from . import atlas, check, draw, font, music, sound, texts  # noqa: F401
