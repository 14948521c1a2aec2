"""Nail Spa resource generator: pictures, sheets, particles, sounds, fonts and texts."""
