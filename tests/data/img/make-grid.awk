# A grid of short named streets: rows run east, columns run north, each cut
# into blocks that zig-zag a little so that no node lies on a straight line.
BEGIN {
    lat0 = 50.8; lon0 = 4.3; step = 0.004; blocks = 18; lines = 18; nodes = 4
    id = 0
    printf "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6' generator='make-grid.awk'>\n"
    printf "  <bounds minlat='%.6f' minlon='%.6f' maxlat='%.6f' maxlon='%.6f'/>\n", lat0, lon0, lat0 + lines * step, lon0 + blocks * step
    for (dir = 0; dir < 2; dir++)
        for (r = 0; r < lines; r++)
            for (b = 0; b < blocks; b++) {
                way++
                first[way] = id + 1
                for (k = 0; k < nodes; k++) {
                    along = (b + k / (nodes - 1)) * step
                    across = r * step + step / 2 + ((k % 2) ? 0.0003 : -0.0002) * (1 + (k % 3))
                    if (dir == 0) { lat = lat0 + across; lon = lon0 + along } else { lat = lat0 + along; lon = lon0 + across }
                    printf "  <node id='%d' lat='%.7f' lon='%.7f'/>\n", ++id, lat, lon
                }
                count[way] = nodes
                name[way] = sprintf("%s %d Block %d", dir == 0 ? "Row" : "Column", r + 1, b + 1)
            }
    for (w = 1; w <= way; w++) {
        printf "  <way id='%d'>\n   ", w
        for (k = 0; k < count[w]; k++) printf " <nd ref='%d'/>", first[w] + k
        printf "\n    <tag k='highway' v='residential'/><tag k='name' v='%s'/>\n  </way>\n", name[w]
    }
    printf "</osm>\n"
}
