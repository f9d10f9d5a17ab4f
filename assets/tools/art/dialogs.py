"""The maker's dialogs: the rating prompt's stars, lit and unlit, and the icons of the
thank-you message and the connection-required notice."""


def build(art):
    art.ui("ui/StarOn", "ui/StarOn.svg", 160, 160, [
        '<polygon points="80,20 97.6,57.8 139,62.6 108.4,90.9 116.6,131.7 80,111.3 43.4,131.7 51.6,90.9 21,62.6 62.4,57.8" fill="#000000" opacity="0.22" transform="translate(0,7)"/>',
        '<polygon points="80,14 97.6,51.8 139,56.6 108.4,84.9 116.6,125.7 80,105.3 43.4,125.7 51.6,84.9 21,56.6 62.4,51.8" fill="url(#g)" stroke="#2b2140" stroke-width="7" stroke-linejoin="round"/>',
        '<polygon points="80,34 91,58 117,61.4 97.6,79.6 102.6,105 80,92 57.4,105 62.4,79.6 43,61.4 69,58" fill="#fff3b0" opacity="0.55"/>',
        '<ellipse cx="64" cy="52" rx="10" ry="6" fill="#ffffff" opacity="0.85" transform="rotate(-30 64 52)"/>',
    ], '<linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#ffe66b"/><stop offset="1" stop-color="#ffb020"/></linearGradient>')
    art.ui("ui/StarOff", "ui/StarOff.svg", 160, 160, [
        '<polygon points="80,14 97.6,51.8 139,56.6 108.4,84.9 116.6,125.7 80,105.3 43.4,125.7 51.6,84.9 21,56.6 62.4,51.8" fill="#cfc3de" stroke="#2b2140" stroke-width="7" stroke-linejoin="round"/>',
        '<polygon points="80,38 90,60 114,63 96,79.6 100.6,103 80,91.2 59.4,103 64,79.6 46,63 70,60" fill="#b3a5c8"/>',
    ])
    art.ui("ui/IconHeart", "ui/IconHeart.svg", 160, 160, [
        '<path d="M80 140 C 30 104 10 78 14 52 C 18 24 54 14 80 42 C 106 14 142 24 146 52 C 150 78 130 104 80 140 Z" fill="#000000" opacity="0.2" transform="translate(0,6)"/>',
        '<path d="M80 140 C 30 104 10 78 14 52 C 18 24 54 14 80 42 C 106 14 142 24 146 52 C 150 78 130 104 80 140 Z" fill="#ff5c7a" stroke="#2b2140" stroke-width="7" stroke-linejoin="round"/>',
        '<ellipse cx="48" cy="50" rx="16" ry="10" fill="#ffffff" opacity="0.7" transform="rotate(-35 48 50)"/>',
    ])
    art.ui("ui/IconNoWifi", "ui/IconNoWifi.svg", 160, 160, [
        '<path d="M18 62 A 88 88 0 0 1 142 62" fill="none" stroke="#2b2140" stroke-width="22" stroke-linecap="round"/>',
        '<path d="M18 62 A 88 88 0 0 1 142 62" fill="none" stroke="#5cc8ff" stroke-width="11" stroke-linecap="round"/>',
        '<path d="M40 86 A 56 56 0 0 1 120 86" fill="none" stroke="#2b2140" stroke-width="22" stroke-linecap="round"/>',
        '<path d="M40 86 A 56 56 0 0 1 120 86" fill="none" stroke="#5cc8ff" stroke-width="11" stroke-linecap="round"/>',
        '<circle cx="80" cy="118" r="15" fill="#5cc8ff" stroke="#2b2140" stroke-width="6"/>',
        '<line x1="30" y1="30" x2="130" y2="136" stroke="#2b2140" stroke-width="24" stroke-linecap="round"/>',
        '<line x1="30" y1="30" x2="130" y2="136" stroke="#ff4d4d" stroke-width="12" stroke-linecap="round"/>',
    ])
    return {}
